// The gameplay analytics events of this play.
#include "playcontrol/gameplay_events.h"

#include "level/levelmanager.h"
#include "progress/analytics_events.h"
#include "progress/savedkeys.h"

namespace playcontrol {

namespace {
// Adds the level number to an event prefix and passes both on to the progress functions. The live
// controller's number comes first because Next1 in mygamemanager can raise the saved one while
// this scene is still up.
int playedLevel() {
    const levelmanager* lm = levelmanager::instance.get();
    return lm ? lm->selectedlevel : savedkeys::getInt(savedkeys::selectedlevel);
}
}  // namespace

std::string gameplayEventName(std::string_view prefix) { return progress::gameplayEventName(prefix, playedLevel()); }

void logGameplayEvent(std::string_view prefix) { progress::logGameplayEvent(prefix, playedLevel()); }

}  // namespace playcontrol
