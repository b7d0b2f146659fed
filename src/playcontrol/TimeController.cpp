// TimeController: the countdown, its display and the time-up failure.
#include "playcontrol/TimeController.h"

#include <cmath>

#include "level/levelmanager.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "playcontrol/gameplay_events.h"
#include "progress/savedkeys.h"
#include "platform/core/list_entry.h"

// Runs the level's countdown. onStart picks the limit for the saved level; onFrame, while the
// static starttimer flag is on, takes the frame's game time off and redraws the text; at zero
// timeUp asks levelmanager for the failure and clears the flag. mygamemanager clears the same flag
// at scene start and sets it when the mission starts.
void TimeController::registerType(platform::Registry& r) {
    r.add<TimeController>("TimeController")
        .field("timeTM", &TimeController::timeTM)
        .field("timeToCompleteLevels", &TimeController::timeToCompleteLevels)
        .field("timeToCompleteLevel", &TimeController::timeToCompleteLevel)
        .field("timer", &TimeController::timer);
}


namespace {
constexpr const char* kRed = "<color=#ff0000>";
constexpr const char* kEndColour = "</color>";
}  // namespace

int TimeController::minutesOf(float t) { return static_cast<int>(std::fabs(t / 60.0f)); }

int TimeController::secondsOf(float t) { return static_cast<int>(t) % 60; }

// With 125.7 seconds left the parts are 2 and 5, giving "02:05"; with 59.9 they are 0 and 59,
// giving a red "59".
std::string TimeController::displayText(int minutes, int seconds) {
    const std::string s = std::to_string(seconds);
    if (minutes >= 1) return "0" + std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + s;
    return std::string(kRed) + (seconds <= 9 ? "0" : "") + s + kEndColour;
}

void TimeController::onStart() {
    const int level = savedkeys::levelToPlay("TimeController");
    // Level 1 reads entry 0. When the list has no entry for the level, the authored
    // timeToCompleteLevel stays in force.
    if (const int* limit = platform::listEntry(timeToCompleteLevels, level - 1, "TimeController", "timeToCompleteLevels"))
        timeToCompleteLevel = static_cast<float>(*limit);
}

void TimeController::timeUp() {
    levelmanager* lm = levelmanager::instance.get();
    // A level already won or lost keeps its outcome: no time-up event, no failure.
    if (!lm || lm->outcome() == levelmanager::Outcome::None) {
        playcontrol::logGameplayEvent("GP_TimeUp_M_");
        if (lm)
            lm->fail(levelmanager::FailReason::Time);
        else
            platform::diag::warn("TimeController", "no level controller to fail the level; step skipped");
    }
    // Cleared even when the level was already decided, so the next onFrame takes the stopped
    // branch and silences the warning.
    starttimer = false;
}

void TimeController::onFrame() {
    if (!starttimer) {
        // A stopped clock (time up, the level decided) says no more of its last minute.
        if (timer)
            if (platform::AudioSource* warning = timer->getComponent<platform::AudioSource>(); warning && warning->enabled())
                warning->setEnabled(false);
        return;
    }
    // The display shows the time at the start of the frame.
    const float t = timeToCompleteLevel;
    const int seconds = secondsOf(t);
    const int minutes = minutesOf(t);
    // Nothing more is subtracted once the time is at or below zero, but the test below still runs,
    // so a clock started with no time left goes to timeUp on its first running frame.
    if (t > 0.0f) timeToCompleteLevel -= static_cast<float>(platform::engine().time().deltaTime());
    if (timeToCompleteLevel <= 0.0f) timeUp();

    if (minutes < 1) {
        if (timeTM) timeTM->setText("");
        if (timer)
            if (platform::AudioSource* warning = timer->getComponent<platform::AudioSource>(); warning && !warning->enabled())
                warning->setEnabled(true);
    }
    if (timeTM) timeTM->setText(displayText(minutes, seconds));
}
