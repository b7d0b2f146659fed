// The gameplay analytics event names and their logging.
#include "playcontrol/gameplay_events.h"

#include "frontend/levelselection.h"
#include "level/levelmanager.h"
#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "progress/savedkeys.h"

namespace playcontrol {

std::string gameplayEventName(std::string_view prefix, int mode, int level) {
    std::string name(prefix);
    name += std::to_string(mode);
    name += "_L_";
    name += std::to_string(level);
    return name;
}

std::string gameplayEventName(std::string_view prefix) {
    const levelmanager* lm = levelmanager::instance.get();
    const int level = lm ? lm->selectedlevel : savedkeys::getInt(savedkeys::selectedlevel);
    return gameplayEventName(prefix, levelselection::modeNumTemp, level);
}

void logGameplayEvent(std::string_view prefix) {
    if (platform::AnalyticsLog* a = platform::engine().services().analytics) a->logEvent(gameplayEventName(prefix));
}

}  // namespace playcontrol
