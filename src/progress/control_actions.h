// The player's actions in this game, with the keys and pad buttons they start on: the
// table the controls screen lists and the input system binds (keys and pad buttons
// as the input system names them).
#pragma once

#include <vector>

#include "platform/input/input_bindings.h"

namespace controlactions {

// Where an action is live: one bit per form. Two actions may share an input only when
// they are never live at the same moment.
enum Context : unsigned {
    Robot = 1u << 0,
    Tiger = 1u << 1,
    Car = 1u << 2,
    FlyingCar = 1u << 3,
    Play = Robot | Tiger | Car | FlyingCar,
    Briefing = 1u << 4,  // the mission panel, before the level's clock runs
    Anywhere = ~0u,  // menus too (the window's screenshot, the bug-report recording)
};

// Every action, in the order the controls screen lists them.
const std::vector<platform::ActionBinding>& defaults();

}  // namespace controlactions
