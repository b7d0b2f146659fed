// mygamemanager: the play-state controller of the gameplay scene. Owns the success, failure,
// pause, mission and time-up panels and the game's time scale, leaves the level, grants the
// unlock and the success reward, and places the gameplay adverts and analytics events.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level/levelmanager.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "progress/savedkeys.h"

namespace platform {
class Registry;
}

class mygamemanager : public platform::Component {
public:
    static constexpr int kLevelCount = savedkeys::kLevelCount;
    static constexpr int kSuccessReward = 1000;  // flat "Cash" bonus of every win
    static constexpr double kFreezeDelay = 4.0;  // game seconds the level runs on behind a panel

    platform::ObjectRef dummyAds_Loading;  // advert-loading panel; activating it asks for an interstitial
    platform::ObjectRef successpanel;
    platform::ObjectRef failpanel;
    platform::ObjectRef pausedpanel;
    platform::ObjectRef missionpanel;      // shown by Mission, hidden by Startmission
    platform::ObjectRef gameplaycontrols;  // the HUD controls; the level controller hides them on a win
    platform::ObjectRef timeuppanel;       // shown by Timeup
    platform::ObjectRef loading;           // shown before "gameplay" is loaded again
    std::string buttonSound;               // clip name of the panel buttons' click
    platform::Ref<platform::Text> failreasontext;  // the failure panel's line saying why
    platform::Ref<platform::Text> successtext;     // the success panel's time, best time, coins and kills
    std::vector<platform::ObjectRef> successstars; // the success panel's lit stars, first to third

    // The level was won: unlock, reward, panel, advert, event; freezes 4 s later.
    void Success();
    // The level was lost: advert, event, panel; freezes 4 s later.
    void Failed();
    // Pause button: advert, event, click, freeze, pause panel.
    void Paused();
    // Leaves the pause panel; time runs again as it ran before the pause (a game frozen
    // behind its success or failure panel stays frozen).
    void Resume();
    // Freezes the game behind the mission panel.
    void Mission();
    // The mission panel's start: time runs, the countdown starts, the level comes alive, and
    // the player's input is no longer held for the briefing.
    void Startmission();
    // Freezes the game behind the time-up panel.
    void Timeup();
    // Leaving the level: once one of Next, Next1, Restart or Home has begun its load, the
    // others (and a second press of the same) do nothing, so a double press on a panel
    // loads one scene and raises the saved level once.
    // Back to the main menu (level selection) by a plain load that activates by itself.
    void Next();
    // The next level (stays at 40 after the last one), through the held-activation load.
    void Next1();
    // The same level again.
    void Restart();
    // Back to the main menu's main panel.
    void Home();
    // Logs "GP_" + panelName + "_M_" with the mode and level.
    void EventCallAnalytics(std::string panelName);
    // Hides the HUD controls (the level controller's door to them on a win).
    void hidecontrols();

    // The failure panel's words for a reason.
    static std::string failureText(levelmanager::FailReason why);
    // The success panel's lines for a win in `seconds` (none: the clock never ran) with the
    // level's best time after it, the coins and the kills.
    static std::string resultText(std::optional<double> seconds, int bestMs, bool newBest, int coins, int kills);

    // Scene start: the large banner top-left, time running, no countdown until the mission;
    // the player's input held while the mission panel is up.
    void onStart() override;
    // A pad that goes away in play pauses the level, as the pause button does; so does the window
    // losing the keyboard to another application, when the player's display settings ask for it.
    void onFrame() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    double scaleBeforePause_ = 1.0;
    bool focusPauseWanted_ = false;  // last frame's: only a new loss of focus pauses
    bool leaving_ = false;

    // True the first time the level is left; false once a way out has begun.
    bool beginLeaving();

    // Freezes the game (scheduled 4 s after a panel).
    void delays();
    // Held-activation loads of "gameplay" and "mainmenu".
    platform::Routine LoadYourAsyncScene();
    platform::Routine LoadYourAsyncScene1();

    // Hides both banners, opens the advert-loading panel with network, shows the large banner.
    void advertHook();
    // Hides both banners when the advertising service is there.
    void hideBanners();
    // The click of a panel button, on this object's audio source.
    void playButtonSound();
    // Raises "unlockedlevels" when the highest unlocked level was won.
    void unlockNextLevel();
    // Saves the win's record and fills the success panel's lines and stars.
    void showResult();
    // Time runs, no panel is up and the level is undecided: the player is playing.
    bool inPlay() const;
    // Tells the level controller whether the briefing holds the player's input.
    void briefingOpen(bool open);
};
