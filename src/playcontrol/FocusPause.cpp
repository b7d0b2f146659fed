// FocusPause: the focus-loss edge, turned into the play-state controller's pause.
#include "playcontrol/FocusPause.h"

#include "level/levelmanager.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/display_control.h"
#include "playcontrol/mygamemanager.h"

void FocusPause::registerType(platform::Registry& r) { r.add<FocusPause>("FocusPause"); }

namespace {

bool shown(const platform::ObjectRef& panel) { return panel && panel->activeInHierarchy(); }

// In play: time runs, no panel of the play-state controller is up and the level is undecided.
bool inPlay(const mygamemanager& gm) {
    if (platform::engine().time().timeScale() <= 0.0) return false;
    if (shown(gm.pausedpanel) || shown(gm.missionpanel) || shown(gm.successpanel) || shown(gm.failpanel) || shown(gm.timeuppanel))
        return false;
    const levelmanager* lm = levelmanager::instance.get();
    return !lm || lm->outcome() == levelmanager::Outcome::None;
}

}  // namespace

void FocusPause::onFrame() {
    const platform::DisplayControl* display = platform::engine().system<platform::DisplayControl>();
    const bool wanted = display && display->pauseWanted();
    if (wanted && !wanted_)
        if (mygamemanager* gm = object().getComponent<mygamemanager>(); gm && inPlay(*gm)) gm->Paused();
    wanted_ = wanted;
}
