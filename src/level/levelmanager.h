// levelmanager: the level controller of the gameplay scene. Builds the chosen level,
// dresses and places the player's forms, switches between the four forms, and keeps the
// level's coins and targets up to its single outcome.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combat/level_link.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/field_codec.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "progress/savedkeys.h"

namespace platform {
class Registry;
}

class levelmanager : public platform::Component, public combat::LevelLink {
public:
    // Form indices shared by `players`, `controls` and `cameras`.
    static constexpr int kRobot = 0;
    static constexpr int kTiger = 1;
    static constexpr int kCar = 2;
    static constexpr int kFlyingCar = 3;
    static constexpr int kLevelCount = savedkeys::kLevelCount;
    static constexpr int kCharacterCount = 3;

    static platform::Ref<levelmanager> instance;  // the live controller; empty once it is gone

    std::vector<platform::TemplateRef> levels;  // level templates, index = level - 1
    int selectedlevel = 0;                      // level being played, 1-based
    int selectedgun = 0;                        // character, 0..2
    int remaintargets = 0;
    int seasonnum = 0;
    int coinsearned = 0;
    std::vector<int> targets;      // target count per level
    std::vector<int> targetcoins;  // coin goal per level
    std::vector<platform::ObjectRef> players;   // 0 robot, 1 tiger, 2 car, 3 flying car
    std::vector<platform::ObjectRef> controls;  // control set per form
    std::vector<platform::ObjectRef> cameras;   // camera rig per form
    std::vector<platform::ObjectRef> Trans;     // 0 robot>tiger, 1 tiger>robot, 2 robot>car, 3 car>robot
    std::vector<platform::ObjectRef> playerpos; // robot start point per level
    std::vector<platform::ObjectRef> player1_colours;
    std::vector<platform::ObjectRef> player2_colours;
    std::vector<platform::ObjectRef> player3_colours;
    platform::ObjectRef minimap;        // carries the Minimap that follows the active form
    platform::ObjectRef currentplayer;  // the active form
    platform::ObjectRef env;
    platform::ObjectRef windance;
    platform::Ref<platform::Text> enemies_remain;
    platform::Ref<platform::Text> coinstext;  // the HUD coin counter
    std::vector<platform::AvatarRef> dinoavat;               // tiger avatar per character
    std::vector<platform::AnimatorControllerRef> dinoanim;   // tiger controller per character
    platform::ObjectRef currentlevelz;  // the level made from levels[level - 1]
    platform::ObjectRef othercanvas;
    platform::TemplateRef enemycoinsprefab;
    platform::ObjectRef enemycoins;
    std::vector<platform::ObjectRef> TransfromDumyCars;  // dummy car per character
    platform::ObjectRef trees;

    // The HUD counter text for `coins` earned of `goal`.
    static std::string coinCounterText(int coins, int goal);

    // Level start's last step: canvas, starting form, briefing.
    void delaystartup();

    // Form switches, bound to the form buttons.
    void RobotoTiger();
    void TigertoRobot();
    void RobotoCar();
    void CartoRobot();
    void CartoFlyingCar();
    void FlyingCartoCar();
    // Their completions, run 2 s of game time after the switch; a level decided in between
    // holds the switch where it is, behind its panel.
    void rt();
    void tr();
    void rc();
    void cr();

    // The starting form of a level 1..40 (-1 outside).
    static int startingForm(int level);

    // Seconds of game time between the steps of the two endings.
    static constexpr double kDanceDelay = 2.0;     // coin goal -> victory dance
    static constexpr double kSuccessDelay = 8.0;   // victory dance -> success panel
    static constexpr double kLastTargetDelay = 2.0;  // last target -> success panel

    // A coin award: adds to the level's total and the HUD; the award that first reaches the
    // goal wins the level (pays the total into "Cash", hides the HUD controls, dance in 2 s).
    void coinscount(int coinsreceived);
    // Rewrites the HUD counter with the coins earned and this level's goal.
    void cointextz();
    // One target fewer; the last one wins the level (HUD controls off, success panel in 2 s).
    void countfunt();
    // The win's dance: shows the dance, hides the trees and every form; success panel in 8 s.
    void victorydance();
    // The level is lost: the failure panel opens right after the caller returns. Called by
    // name when the player dies, so hit points at 0 or below are its reason.
    void failcall();
    // Opens the failure panel (Failed of the play-state controller on this object).
    void waitfail();
    // Opens the success panel (Success of the play-state controller on this object).
    void waitsuccess();

    // One outcome per level: the first ending that fires (coin goal, last target, death, fall
    // zone, time-up) decides it; later endings open no panel, log no outcome event, pay nothing
    // into "Cash" and unlock nothing. Reset when the gameplay scene starts (a new controller).
    enum class Outcome { None, Won, Lost };
    // Claims the level for `o`; true only for the first ending (false once decided).
    bool decideOutcome(Outcome o);
    Outcome outcome() const { return outcome_; }
    // True the first time the panel of the decided outcome `o` may open (Success / Failed).
    bool openOutcomePanel(Outcome o);

    // Why a lost level was lost, for the failure panel.
    enum class FailReason { None, Time, HitPoints, Fall };
    // The level is lost for `why` (the countdown, a fall zone); nothing once it is decided.
    void fail(FailReason why);
    FailReason failReason() const { return failReason_; }
    static const char* reasonName(FailReason why);  // "time", "hitpoints", "fall", "none"

    // The play clock: game seconds from the mission's start to the ending that decided the
    // level (running while undecided); empty before the mission starts.
    void startPlayClock();
    std::optional<double> playSeconds() const;

    // The player's input is held (no steering, no form switch, no action) while the briefing
    // waits for its start and once the level is decided, until a panel button leaves it.
    bool playerInputHeld() const { return briefingOpen_ || outcome_ != Outcome::None; }
    // The play-state controller tells when the briefing opens and when its start closes it.
    void setBriefingOpen(bool open);

    void onCreate() override;
    void onStart() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

    // What the level's units ask of it (combat::LevelLink).
    platform::SceneObject* coinPopup() const override { return enemycoins.get(); }
    platform::SceneObject* currentPlayer() const override { return currentplayer.get(); }
    platform::SceneObject* targetCounter() const override;

private:
    Outcome outcome_ = Outcome::None;
    bool outcomePanelOpened_ = false;
    FailReason failReason_ = FailReason::None;
    std::optional<double> playStarted_;  // game time of the mission's start
    std::optional<double> playEnded_;    // game time of the deciding ending
    bool briefingOpen_ = false;

    // decideOutcome, with the reason of a loss.
    bool decide(Outcome o, FailReason why);
    // Hands playerInputHeld() to the input system.
    void holdPlayerInput();

    // A transformation that plays Trans[t] while no form is active.
    void beginTransform(int from, int to, int trans, const char* completion);
    void endTransform(int to, int trans);
    void instantSwitch(int from, int to);
    void makeCurrent(int form);
    void dressTiger();
    // The level's template is refused: one error line, and back to the level selection.
    void leaveUnplayableLevel();
    // The form's object, control set and camera rig (null, with one diagnostic line, off the list).
    platform::SceneObject* player(int i) const;
    platform::SceneObject* control(int i) const;
    platform::SceneObject* camera(int i) const;
    // This level's coin goal (null, with one diagnostic line, when the list has no entry for it).
    const int* coinGoal() const;
    // Hides the play-state controller's HUD controls, when it is on this object.
    void hideGameplayControls();
    // Calls the operation `op` of the first other component on this object that has one.
    void callOnManager(const char* op);
};
