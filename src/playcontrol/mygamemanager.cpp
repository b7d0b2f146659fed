// mygamemanager: panels, time scale, leaving the level, unlock and reward, adverts and events.
#include "playcontrol/mygamemanager.h"

#include <cmath>

#include "progress/statics.h"
#include "level/enemycounter.h"
#include "level/levelmanager.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/ads.h"
#include "platform/services/log.h"
#include "platform/services/network.h"
#include "platform/ui/display_control.h"
#include "playcontrol/TimeController.h"
#include "playcontrol/gameplay_events.h"
#include "progress/savedkeys.h"
#include "progress/sceneloading.h"
#include "progress/buttonclick.h"
#include "progress/levelrecords.h"
#include "platform/core/list_entry.h"

// Takes a level from briefing to exit through the operations registered here, switching panels and
// the engine's time scale together. Success and Failed first ask levelmanager whether their
// outcome decided the level, then show the result and freeze time a little later. Paused and
// Resume share scaleBeforePause_, and Mission and Startmission open and close the briefing. Next,
// Next1, Restart and Home pass through beginLeaving before they start a scene load. The saved
// level and TimeController's static flag carry state between scenes.
void mygamemanager::registerType(platform::Registry& r) {
    r.add<mygamemanager>("mygamemanager")
        .field("dummyAds_Loading", &mygamemanager::dummyAds_Loading)
        .field("successpanel", &mygamemanager::successpanel)
        .field("failpanel", &mygamemanager::failpanel)
        .field("pausedpanel", &mygamemanager::pausedpanel)
        .field("missionpanel", &mygamemanager::missionpanel)
        .field("gameplaycontrols", &mygamemanager::gameplaycontrols)
        .field("timeuppanel", &mygamemanager::timeuppanel)
        .field("loading", &mygamemanager::loading)
        .field("buttonSound", &mygamemanager::buttonSound)
        .field("failreasontext", &mygamemanager::failreasontext)
        .field("successtext", &mygamemanager::successtext)
        .field("successstars", &mygamemanager::successstars)
        .op("Success", &mygamemanager::Success)
        .op("Failed", &mygamemanager::Failed)
        .op("Paused", &mygamemanager::Paused)
        .op("Resume", &mygamemanager::Resume)
        .op("Mission", &mygamemanager::Mission)
        .op("Startmission", &mygamemanager::Startmission)
        .op("Timeup", &mygamemanager::Timeup)
        .op("Next", &mygamemanager::Next)
        .op("Next1", &mygamemanager::Next1)
        .op("Restart", &mygamemanager::Restart)
        .op("Home", &mygamemanager::Home)
        .op("EventCallAnalytics", &mygamemanager::EventCallAnalytics)
        .op("hidecontrols", &mygamemanager::hidecontrols)
        .op("delays", &mygamemanager::delays)
        .op("LoadYourAsyncScene", &mygamemanager::LoadYourAsyncScene)
        .op("LoadYourAsyncScene1", &mygamemanager::LoadYourAsyncScene1);
}

namespace {

// The panel of `o` may open: the first ending decided the level for it. Without a level
// controller there is no latch to ask, and the panel opens.
bool mayOpenPanel(levelmanager::Outcome o) {
    levelmanager* lm = levelmanager::instance.get();
    return !lm || lm->openOutcomePanel(o);
}

}  // namespace

void mygamemanager::onStart() {
    // A countdown left running by the previous level must wait for this level's mission start.
    TimeController::starttimer = false;
    if (platform::AdService* ads = platform::engine().services().ads) {
        ads->hideSmallBanner();
        ads->hideLargeBanner();
        ads->showLargeBanner(platform::BannerPosition::TopLeft);
    }
    // The time scale belongs to the engine, not the scene, and a level left from a pause or result
    // panel leaves it at 0.
    platform::engine().setTimeScale(1.0);
    // A mission panel that is already active in the scene has not gone through Mission, so the
    // briefing is reported here.
    if (missionpanel && missionpanel->activeInHierarchy()) briefingOpen(true);
}

// Uses the levelmanager on this same object, not the global instance, and does nothing when there
// is none.
void mygamemanager::briefingOpen(bool open) {
    if (levelmanager* lm = object().getComponent<levelmanager>()) lm->setBriefingOpen(open);
}

void mygamemanager::hideBanners() {
    if (platform::AdService* ads = platform::engine().services().ads) {
        ads->hideSmallBanner();
        ads->hideLargeBanner();
    }
}

void mygamemanager::advertHook() {
    platform::Engine& e = platform::engine();
    platform::AdService* ads = e.services().ads;
    if (!ads) return;
    ads->hideSmallBanner();
    ads->hideLargeBanner();
    // A missing network service counts as offline, and then the advert loading panel stays as it
    // is.
    const bool online = e.services().network && e.services().network->reachability() != platform::Reachability::None;
    if (online) setActive(dummyAds_Loading, true);
    ads->showLargeBanner(platform::BannerPosition::TopLeft);
}

void mygamemanager::playButtonSound() { progress::playClick(*this, buttonSound); }

void mygamemanager::unlockNextLevel() {
    const int unlocked = savedkeys::getInt(savedkeys::unlockedlevels);
    const int selected = savedkeys::getInt(savedkeys::selectedlevel);
    // Winning the newest unlocked level opens the next one: with 3 unlocked, winning level 3 makes
    // it 4, while replaying level 2 changes nothing. At kLevelCount there is nothing left to
    // unlock.
    if (unlocked >= kLevelCount || selected != unlocked) return;
    savedkeys::setInt(savedkeys::unlockedlevels, unlocked + 1);
    platform::DebugLog::line(" Selected Level is " + std::to_string(savedkeys::getInt(savedkeys::selectedlevel)));
    platform::DebugLog::line(" Unlocked Levels is " + std::to_string(savedkeys::getInt(savedkeys::unlockedlevels)));
    platform::DebugLog::line("Unlocked level!!!");
}

std::string mygamemanager::failureText(levelmanager::FailReason why) {
    const char* reason = "Mission failed.";
    // Time, HitPoints and Fall replace the general text; None keeps it.
    switch (why) {
        case levelmanager::FailReason::Time: reason = "The clock ran out before you reached the goal."; break;
        case levelmanager::FailReason::HitPoints: reason = "You ran out of hit points."; break;
        case levelmanager::FailReason::Fall: reason = "You went over the edge into the water."; break;
        case levelmanager::FailReason::None: break;
    }
    return std::string(reason) + "\n<size=24>Back on your feet and try again?</size>";
}

std::string mygamemanager::resultText(std::optional<double> seconds, int bestMs, bool newBest, int coins, int kills) {
    const std::string gold = "<color=#ffd24a>";
    // Rounds to the nearest millisecond, so 83.4567 seconds becomes 83457 ms. A win without a
    // measured time shows dashes.
    std::string time = seconds ? levelrecords::timeText(static_cast<int>(std::lround(*seconds * 1000.0))) : "--";
    // A best time of 0 or less means there is no record to show.
    std::string best = bestMs > 0 ? levelrecords::timeText(bestMs) : "--";
    std::string out = "Time <b>" + time + "</b>    Best <b>" + best + "</b>";
    if (newBest) out += "  " + gold + "New best!</color>";
    out += "\nCoins <b>" + std::to_string(coins) + "</b>    Kills <b>" + std::to_string(kills) + "</b>";
    return out;
}

// Fills the success panel's text and stars. With a measured time the win is recorded first, so the
// best time and stars shown come from that record; without one the stored best is read and nothing
// is recorded.
void mygamemanager::showResult() {
    levelmanager* lm = levelmanager::instance.get();
    const int level = lm ? lm->selectedlevel : savedkeys::levelToPlay("mygamemanager");
    const std::optional<double> seconds = lm ? lm->playSeconds() : std::nullopt;
    levelrecords::Win win;
    if (seconds) {
        // Stays 0 when this object has no TimeController or its list has no entry for the level;
        // recordWin then gets 0 as the limit.
        double limit = 0.0;
        if (const TimeController* tc = object().getComponent<TimeController>())
            if (const int* l = platform::listEntry(tc->timeToCompleteLevels, level - 1, "mygamemanager", "timeToCompleteLevels"))
                limit = *l;
        win = levelrecords::recordWin(level, *seconds, limit);
    } else {
        win.bestMs = levelrecords::bestTimeMs(level);
    }
    const enemycounter* counter = enemycounter::instance.get();
    if (successtext)
        successtext->setText(resultText(seconds, win.bestMs, win.newBest, lm ? lm->coinsearned : 0, counter ? counter->kills : 0));
    // With 2 stars, entries 0 and 1 are switched on and the later ones off, so stars left active
    // in the scene are corrected too.
    for (std::size_t k = 0; k < successstars.size(); ++k) setActive(successstars[k], static_cast<int>(k) < win.stars);
}

void mygamemanager::Success() {
    // Only the ending that decided the level opens its panel, unlocks and pays.
    if (!mayOpenPanel(levelmanager::Outcome::Won)) return;
    unlockNextLevel();
    savedkeys::addCash(kSuccessReward);
    showResult();
    setActive(successpanel, true);
    advertHook();
    playcontrol::logGameplayEvent("GP_Sucess_M_");
    // Time keeps running for kFreezeDelay after the panel opens, until delays sets the scale to 0.
    invoke("delays", kFreezeDelay);
}

void mygamemanager::Failed() {
    if (!mayOpenPanel(levelmanager::Outcome::Lost)) return;
    levelmanager* lm = levelmanager::instance.get();
    // Without a level controller the reason is None, which gives the general failure text.
    if (failreasontext) failreasontext->setText(failureText(lm ? lm->failReason() : levelmanager::FailReason::None));
    advertHook();
    playcontrol::logGameplayEvent("GP_Fail_M_");
    setActive(failpanel, true);
    invoke("delays", kFreezeDelay);
}

void mygamemanager::Paused() {
    advertHook();
    playcontrol::logGameplayEvent("GP_Pause_M_");
    playButtonSound();
    // Must be read before the scale is set to 0, because Resume puts this value back. Calling
    // Paused needs time to be running; otherwise the stored value is 0 and Resume would leave the
    // game stopped.
    scaleBeforePause_ = platform::engine().time().timeScale();
    platform::engine().setTimeScale(0.0);
    setActive(pausedpanel, true);
}

// The outcome is checked as well as the time scale because time still runs for kFreezeDelay after
// a win or loss, and a pause must not open over the result panel.
bool mygamemanager::inPlay() const {
    const levelmanager* lm = levelmanager::instance.get();
    auto up = [](const platform::ObjectRef& panel) { return panel && panel->activeInHierarchy(); };
    return platform::engine().time().timeScale() > 0.0 && !up(pausedpanel) && !up(missionpanel) && !up(timeuppanel) &&
           (!lm || lm->outcome() == levelmanager::Outcome::None);
}

void mygamemanager::onFrame() {
    const platform::InputSystem* input = platform::engine().system<platform::InputSystem>();
    // The window going to the background pauses once, on the frame it goes, if the player asks.
    const platform::DisplayControl* display = platform::engine().system<platform::DisplayControl>();
    const bool focusPause = display && display->pauseWanted();
    const bool focusJustLost = focusPause && !focusPauseWanted_;
    // Updated on each frame, in play or not, so focus lost during a briefing is used up there and
    // does not pause the level later when the mission starts.
    focusPauseWanted_ = focusPause;
    // Pauses when a controller is unplugged or focus was just lost. FocusPause reacts to the same
    // loss of focus; the in-play test on both sides keeps the second from pausing again once the
    // first has stopped time and raised the panel.
    if (((input && input->padsRemovedThisFrame() > 0) || focusJustLost) && inPlay()) Paused();
}

void mygamemanager::Resume() {
    hideBanners();
    playButtonSound();
    setActive(pausedpanel, false);
    // Restores the scale from before the pause instead of assuming 1.
    platform::engine().setTimeScale(scaleBeforePause_);
}

void mygamemanager::Mission() {
    platform::engine().setTimeScale(0.0);
    setActive(missionpanel, true);
    briefingOpen(true);
}

// Undoes what Mission set up: time runs again, the countdown flag goes on, the level's object is
// activated and its play clock started, then the panel closes and the briefing is reported as
// over. Without a levelmanager on this object the countdown still starts.
void mygamemanager::Startmission() {
    hideBanners();
    playButtonSound();
    platform::engine().setTimeScale(1.0);
    TimeController::starttimer = true;
    if (levelmanager* lm = object().getComponent<levelmanager>()) {
        setActive(lm->currentlevelz, true);
        lm->startPlayClock();
    }
    setActive(missionpanel, false);
    briefingOpen(false);
}

void mygamemanager::Timeup() {
    // Freezes at once, unlike the win and loss panels, which wait for delays.
    platform::engine().setTimeScale(0.0);
    setActive(timeuppanel, true);
}

void mygamemanager::Next() {
    if (!beginLeaving()) return;
    playButtonSound();
    statics::MainMenu::gameplayback = true;
    // A plain load: the menu appears the moment it is loaded.
    platform::engine().loadSceneAsync("mainmenu");
}

void mygamemanager::Next1() {
    if (!beginLeaving()) return;
    playButtonSound();
    statics::MainMenu::gameplayback = true;
    const int level = savedkeys::getInt(savedkeys::selectedlevel);
    // Saved before the load starts, since the new scene's onStart methods take their level from
    // the saved keys. Level 5 becomes 6; on the last level the number stays, so that level loads
    // again.
    if (level < kLevelCount) savedkeys::setInt(savedkeys::selectedlevel, level + 1);
    setActive(loading, true);
    startRoutine(LoadYourAsyncScene(), "LoadYourAsyncScene");
}

void mygamemanager::Restart() {
    if (!beginLeaving()) return;
    playButtonSound();
    setActive(loading, true);
    // The saved level is left alone, so the gameplay scene comes back with the same one.
    startRoutine(LoadYourAsyncScene(), "LoadYourAsyncScene");
}

void mygamemanager::Home() {
    if (!beginLeaving()) return;
    playButtonSound();
    statics::MainMenu::gameplayback = false;
    startRoutine(LoadYourAsyncScene1(), "LoadYourAsyncScene1");
}

// A one-way latch: the first exit button wins, and nothing here resets it. Without it a second
// press during the load could start another load, and a repeated Next1 would move the saved level
// on twice.
bool mygamemanager::beginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void mygamemanager::hidecontrols() { setActive(gameplaycontrols, false); }

void mygamemanager::EventCallAnalytics(std::string panelName) {
    // A panelName of "Shop" gives the prefix "GP_Shop_M_"; the level number is supplied by
    // logGameplayEvent.
    playcontrol::logGameplayEvent("GP_" + panelName + "_M_");
}

// Success and Failed schedule this by name through invoke, so renaming it means changing those
// strings and the registered operation too.
void mygamemanager::delays() { platform::engine().setTimeScale(0.0); }

// Returns the routine for the caller to start; Next1 and Restart both use it, and the saved level
// decides which level comes up.
platform::Routine mygamemanager::LoadYourAsyncScene() { return progress::heldActivationLoad("gameplay"); }

platform::Routine mygamemanager::LoadYourAsyncScene1() { return progress::heldActivationLoad("mainmenu"); }
