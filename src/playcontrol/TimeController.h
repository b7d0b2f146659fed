// TimeController: the level's countdown. Counts the level's time limit down in game time once
// the mission starts, shows minutes and seconds (red seconds with a warning sound in the last
// minute) and fails the level when the time runs out.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "progress/statics.h"

namespace platform {
class Registry;
}

class TimeController : public platform::Component, public statics::TimeController {
public:
    platform::Ref<platform::Text> timeTM;    // the countdown display (rich text)
    std::vector<int> timeToCompleteLevels;   // limit in seconds per level, index = level - 1
    float timeToCompleteLevel = 0.0f;        // seconds left in this level
    platform::ObjectRef timer;               // carries the last-minute warning sound's audio source

    // The display for `minutes` and `seconds`: "0M:SS" from a minute up, red "SS" below.
    static std::string displayText(int minutes, int seconds);
    // Whole minutes and seconds-in-the-minute shown for `t` seconds left.
    static int minutesOf(float t);
    static int secondsOf(float t);

    // Scene start: this level's limit from the saved level.
    void onStart() override;
    // The countdown step, every rendered frame while `starttimer` is on.
    void onFrame() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    // Time ran out: event, failure request, countdown off (nothing of it when the level is decided).
    void timeUp();
};
