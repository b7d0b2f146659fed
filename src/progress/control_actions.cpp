// The actions of the four forms, the briefing's skip, the pause and the two desktop keys,
// on today's keys.
#include "progress/control_actions.h"

namespace controlactions {

// Supplies the starting key and pad layout as one table, built on the first call and returned by
// reference to every caller afterwards. Each row gives an action's identifier, its label, the
// contexts where it is live, its keys and its pad button. The context bits are what allow one
// input to serve several actions.
const std::vector<platform::ActionBinding>& defaults() {
    // Before reusing an input, check that the context masks share no bit. "c" is Crouch for Robot
    // and Tiger but Descend for FlyingCar, and "space" is Jump in three forms but SkipBriefing
    // only in Briefing. Anywhere overlaps every context, so "f12" and "f9" must not appear in
    // another row.
    static const std::vector<platform::ActionBinding> table{
        {"MoveForward", "Move forward", Play, {"w", "up"}, "dpup"},
        {"MoveBack", "Move back", Play, {"s", "down"}, "dpdown"},
        {"MoveLeft", "Move / steer left", Play, {"a", "left"}, "dpleft"},
        {"MoveRight", "Move / steer right", Play, {"d", "right"}, "dpright"},
        {"Jump", "Jump / climb", Robot | Tiger | FlyingCar, {"space"}, "a"},
        {"Crouch", "Crouch", Robot | Tiger, {"c"}, "rightshoulder"},
        {"Run", "Run", Robot, {"lshift"}, "leftstick"},
        {"Descend", "Descend", FlyingCar, {"c"}, "x"},
        {"Boost", "Boost", Car, {"lshift"}, "rightshoulder"},
        {"Brake", "Brake", Car, {"b"}, "b"},
        {"Horn", "Horn", Car, {"h"}, "leftstick"},
        {"Reset", "Reset (hold)", Car | FlyingCar, {"q"}, "back"},
        {"Fire", "Fire", Robot | Car | FlyingCar, {"j"}, "righttrigger"},
        {"Fire2", "Second missile", Car, {"k"}, "lefttrigger"},
        {"SwitchWeapon", "Switch weapon", FlyingCar, {"e"}, "y"},
        {"Smash", "Smash", Tiger, {"e"}, "b"},
        {"ToTiger", "Tiger form", Robot, {"t"}, "y"},
        {"ToCar", "Car form", Robot, {"v"}, "x"},
        {"ToRobot", "Robot form", Tiger | Car, {"r"}, "y"},
        {"ToFlyingCar", "Flying car form", Car, {"f"}, "leftshoulder"},
        {"Land", "Land (car form)", FlyingCar, {"g"}, "leftshoulder"},
        {"SkipBriefing", "Skip the briefing", Briefing, {"space"}, "x"},
        {"Pause", "Pause / resume", Play, {"p"}, "start"},
        {"Screenshot", "Screenshot", Anywhere, {"f12"}, ""},
        {"SaveRecording", "Save the last minute", Anywhere, {"f9"}, ""},
    };
    return table;
}

}  // namespace controlactions
