// FocusPause: pauses a level in play (the pause panel, as the Pause button does) the moment
// the window loses the keyboard to another application, when the player's display settings
// ask for it. It sits beside the play-state controller on the manager object. A level on its
// briefing, already paused, or ended is left as it is, and the menus never pause.
#pragma once

#include "platform/core/component.h"

namespace platform {
class Registry;
}

class FocusPause : public platform::Component {
public:
    void onFrame() override;

    // Content name (no authored fields; the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    bool wanted_ = false;  // the pause was wanted last frame: only a new loss of focus pauses
};
