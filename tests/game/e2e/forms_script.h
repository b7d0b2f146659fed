// The level 3 input script the gameplay end-to-end tests drive: start in the car, drive and
// boost, then car -> robot -> tiger -> robot -> car -> flying car -> car, then quit. Hotkeys of
// the form buttons: car r (robot) / f (fly), robot t (tiger) / v (car), tiger r (robot), flying
// car g (car). Each transformation takes 2 s of game time.
#pragma once

namespace e2e {

inline constexpr const char* kLevel3FormsScript =
    "0.5 axis Vertical 1\n"
    "1.0 key lshift down\n"
    "2.0 key lshift up\n"
    "2.5 axis Vertical 0\n"
    "3.0 key r down\n3.1 key r up\n"    // car -> robot
    "6.0 key t down\n6.1 key t up\n"    // robot -> tiger
    "9.0 key r down\n9.1 key r up\n"    // tiger -> robot
    "12.0 key v down\n12.1 key v up\n"  // robot -> car
    "15.0 key f down\n15.1 key f up\n"  // car -> flying car
    "16.0 key g down\n16.1 key g up\n"  // flying car -> car
    "17.0 quit\n";

}  // namespace e2e
