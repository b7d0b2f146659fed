// levelmanager: level start (reading the chosen level and character, dressing the tiger,
// placing the robot, building the level, the starting form), the form switches, and the
// coins, targets and endings of the level.
#include "level/levelmanager.h"

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "combat/DamageManager.h"
#include "level/ThirdPersonCharacter.h"
#include "level/enemycounter.h"
#include "platform/animation/animator.h"
#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/ui/minimap.h"
#include "progress/analytics_events.h"
#include "progress/coins.h"
#include "progress/savedkeys.h"
#include "progress/statics.h"
#include "platform/core/list_entry.h"

// Runs a level from start to its single ending. onStart reads the stored level and character,
// dresses the tiger, places the robot, switches every form off and builds the level; delaystartup
// then switches the starting form on. Form switches move the pose, controls, camera and minimap
// from one form to the next, either at once or through a timed transformation. Coins, targets and
// failures all meet in decide, which lets the first ending through, and the panels follow by
// delayed calls. Those calls go by name, so each string given to invoke must match an op in this
// table.
void levelmanager::registerType(platform::Registry& r) {
    r.add<levelmanager>("levelmanager")
        .field("levels", &levelmanager::levels)
        .field("selectedlevel", &levelmanager::selectedlevel)
        .field("selectedgun", &levelmanager::selectedgun)
        .field("remaintargets", &levelmanager::remaintargets)
        .field("seasonnum", &levelmanager::seasonnum)
        .field("coinsearned", &levelmanager::coinsearned)
        .field("targets", &levelmanager::targets)
        .field("targetcoins", &levelmanager::targetcoins)
        .field("players", &levelmanager::players)
        .field("controls", &levelmanager::controls)
        .field("cameras", &levelmanager::cameras)
        .field("Trans", &levelmanager::Trans)
        .field("playerpos", &levelmanager::playerpos)
        .field("player1_colours", &levelmanager::player1_colours)
        .field("player2_colours", &levelmanager::player2_colours)
        .field("player3_colours", &levelmanager::player3_colours)
        .field("minimap", &levelmanager::minimap)
        .field("currentplayer", &levelmanager::currentplayer)
        .field("env", &levelmanager::env)
        .field("windance", &levelmanager::windance)
        .field("enemies_remain", &levelmanager::enemies_remain)
        .field("coinstext", &levelmanager::coinstext)
        .field("dinoavat", &levelmanager::dinoavat)
        .field("dinoanim", &levelmanager::dinoanim)
        .field("currentlevelz", &levelmanager::currentlevelz)
        .field("othercanvas", &levelmanager::othercanvas)
        .field("enemycoinsprefab", &levelmanager::enemycoinsprefab)
        .field("enemycoins", &levelmanager::enemycoins)
        .field("TransfromDumyCars", &levelmanager::TransfromDumyCars)
        .field("trees", &levelmanager::trees)
        .op("delaystartup", &levelmanager::delaystartup)
        .op("RobotoTiger", &levelmanager::RobotoTiger)
        .op("TigertoRobot", &levelmanager::TigertoRobot)
        .op("RobotoCar", &levelmanager::RobotoCar)
        .op("CartoRobot", &levelmanager::CartoRobot)
        .op("CartoFlyingCar", &levelmanager::CartoFlyingCar)
        .op("FlyingCartoCar", &levelmanager::FlyingCartoCar)
        .op("rt", &levelmanager::rt)
        .op("tr", &levelmanager::tr)
        .op("rc", &levelmanager::rc)
        .op("cr", &levelmanager::cr)
        .op("coinscount", &levelmanager::coinscount)
        .op("cointextz", &levelmanager::cointextz)
        .op("countfunt", &levelmanager::countfunt)
        .op("victorydance", &levelmanager::victorydance)
        .op("failcall", &levelmanager::failcall)
        .op("waitfail", &levelmanager::waitfail)
        .op("waitsuccess", &levelmanager::waitsuccess);
}

using platform::ObjectRef;
using platform::SceneObject;

// Set in onCreate, so the controller created last is the one found here.
platform::Ref<levelmanager> levelmanager::instance;

namespace {

constexpr const char* kTag = "levelmanager";
constexpr double kTransformSeconds = 2.0;
// These two are applied to local height after the pose is copied. From height 0 the car starts at
// 2.0; switched back without having moved, the robot stands at 0.2.
constexpr float kCarLift = 2.0f;     // the car lands on its wheels above the robot's feet
constexpr float kRobotDrop = 1.8f;   // and the robot stands back down on the road

// Gives `to` the local position and rotation of `from` (forms share one parent).
void copyLocalPose(SceneObject* from, SceneObject* to) {
    // A null on either side leaves the target's pose as it was, so a missing list entry does not
    // stop a form switch.
    if (!from || !to) return;
    to->transform().setLocalPosition(from->transform().localPosition());
    to->transform().setLocalRotation(from->transform().localRotation());
}

void raise(SceneObject* o, float dy) {
    if (!o) return;
    glm::vec3 p = o->transform().localPosition();
    p.y += dy;
    o->transform().setLocalPosition(p);
}

void pointMinimapAt(const ObjectRef& minimap, SceneObject* target) {
    if (!minimap) return;
    platform::Minimap* m = minimap->getComponent<platform::Minimap>();
    // The map may sit on the referenced object itself or somewhere below it.
    if (!m) m = minimap->getComponentInChildren<platform::Minimap>(true);
    if (m) m->setPlayer(target);
}

}  // namespace

// For 50 of 200 this shows 50 in size 18 followed by /200 in size 20.
std::string levelmanager::coinCounterText(int coins, int goal) {
    return "<size=18><color=#11>" + std::to_string(coins) + "</color></size><size=20><color=#11>/" +
           std::to_string(goal) + "</color></size>";
}

bool levelmanager::decideOutcome(Outcome o) { return decide(o, FailReason::None); }

// The gate for every ending: it returns true once per controller, and callers pay, hide and
// schedule only after a true. A reason passed with a win is dropped.
bool levelmanager::decide(Outcome o, FailReason why) {
    if (outcome_ != Outcome::None || o == Outcome::None) return false;
    outcome_ = o;
    failReason_ = o == Outcome::Lost ? why : FailReason::None;
    // The clock stops with the decision: it would count on behind the end panel otherwise.
    statics::TimeController::starttimer = false;
    platform::Engine& e = scene().engine();
    // If the mission never started, no end is stored and playSeconds stays empty, so the trace
    // carries no seconds.
    if (playStarted_) playEnded_ = e.time().time();
    e.trace("outcome", [&](nlohmann::json& j) {
        j["outcome"] = o == Outcome::Won ? "won" : "lost";
        if (o == Outcome::Lost) j["reason"] = reasonName(failReason_);
        if (const auto s = playSeconds()) j["seconds"] = *s;
    });
    // Must come after outcome_ is set, because playerInputHeld reads it.
    holdPlayerInput();
    return true;
}

const char* levelmanager::reasonName(FailReason why) {
    switch (why) {
        case FailReason::Time: return "time";
        case FailReason::HitPoints: return "hitpoints";
        case FailReason::Fall: return "fall";
        case FailReason::None: break;
    }
    return "none";
}

// A second call keeps the first start time, so the clock cannot be restarted within a level.
void levelmanager::startPlayClock() {
    if (!playStarted_) playStarted_ = scene().engine().time().time();
}

std::optional<double> levelmanager::playSeconds() const {
    if (!playStarted_) return std::nullopt;
    // Started at 12.0 and decided at 95.5 gives 83.5 from then on; while undecided, the current
    // time stands in for the end.
    const double end = playEnded_ ? *playEnded_ : scene().engine().time().time();
    return end - *playStarted_;
}

void levelmanager::setBriefingOpen(bool open) {
    briefingOpen_ = open;
    holdPlayerInput();
}

void levelmanager::holdPlayerInput() {
    // Sends the combined state rather than the caller's own flag, so closing the briefing after
    // the level is decided does not release the input.
    if (platform::InputSystem* input = scene().engine().system<platform::InputSystem>()) input->setPlayHeld(playerInputHeld());
}

bool levelmanager::openOutcomePanel(Outcome o) {
    // Asking for the wrong outcome does not use up the one opening.
    if (outcome_ != o || outcomePanelOpened_) return false;
    outcomePanelOpened_ = true;
    return true;
}

// Level 4 reads index 3 and gives kRobot. The table must grow with kLevelCount: entries left out
// would be zero, which is also kRobot.
int levelmanager::startingForm(int level) {
    // Levels 1..40, in order.
    static constexpr int kStart[kLevelCount] = {
        kRobot, kTiger, kCar,   kRobot, kTiger, kCar,   kCar,   kCar,   kRobot, kCar,    // 1-10
        kTiger, kCar,   kCar,   kTiger, kCar,   kRobot, kTiger, kCar,   kCar,   kCar,    // 11-20
        kCar,   kRobot, kTiger, kCar,   kRobot, kCar,   kTiger, kCar,   kCar,   kCar,    // 21-30
        kRobot, kCar,   kTiger, kRobot, kCar,   kCar,   kRobot, kCar,   kTiger, kCar};   // 31-40
    if (level < 1 || level > kLevelCount) return -1;
    return kStart[level - 1];
}

SceneObject* levelmanager::player(int i) const { return platform::objectAt(players, i, kTag, "players"); }
SceneObject* levelmanager::control(int i) const { return platform::objectAt(controls, i, kTag, "controls"); }
SceneObject* levelmanager::camera(int i) const { return platform::objectAt(cameras, i, kTag, "cameras"); }

SceneObject* levelmanager::targetCounter() const {
    // Looked up on each call, so the result is null while there is no counter and nothing has to
    // be cached.
    enemycounter* counter = enemycounter::instance.get();
    return counter ? &counter->object() : nullptr;
}

void levelmanager::onCreate() {
    instance = this;
    setActive(env, true);
    // With no prefab set, enemycoins keeps the object given by the content, and coinPopup hands
    // that out.
    if (enemycoinsprefab)
        enemycoins = platform::instantiate(enemycoinsprefab, transform().position(), transform().rotation());
}

void levelmanager::onStart() {
    platform::Engine& e = scene().engine();
    if (e.services().app) e.services().app->setKeepScreenAwake(true);
    coinsearned = 0;
    // The hit points are static and outlive this controller, so they are refilled here; failcall
    // later reads them to find the reason of a loss.
    DamageManager::playerHP = 3000;

    const int storedLevel = savedkeys::getInt(savedkeys::selectedlevel);
    const int unlocked = savedkeys::getInt(savedkeys::unlockedlevels);
    platform::DebugLog::line("selectedlevel " + std::to_string(storedLevel) + " unlockedlevels " + std::to_string(unlocked));
    // Brought into 1..40 first, since every per-level list below is indexed with selectedlevel -
    // 1.
    selectedlevel = savedkeys::inRange(storedLevel, 1, kLevelCount, 1, savedkeys::selectedlevel, kTag);
    const int li = selectedlevel - 1;

    if (const int* goal = platform::listEntry(targetcoins, li, kTag, "targetcoins"); goal && coinstext)
        coinstext->setText(coinCounterText(0, *goal));

    progress::logGameplayEvent("GP_Statement_Start_M_", selectedlevel);
    progress::logGameplayEvent("GP_Show_M_", selectedlevel);

    // Must be set before dressTiger, which picks the avatar, controller, colours and speed by it.
    selectedgun = savedkeys::inRange(savedkeys::getInt(savedkeys::Gun), 0, kCharacterCount - 1, 0, savedkeys::Gun, kTag);
    dressTiger();

    copyLocalPose(platform::objectAt(playerpos, li, kTag, "playerpos"), player(kRobot));

    // Everything goes off first, so that delaystartup leaves exactly one form on. The loop runs
    // over players, so controls and cameras are expected to have matching entries.
    for (int i = 0; i < static_cast<int>(players.size()); ++i) {
        setActive(players[static_cast<std::size_t>(i)], false);
        setActive(control(i), false);
        setActive(camera(i), false);
    }

    // Without an entry for this level, remaintargets keeps the value it was given in the content.
    if (const int* t = platform::listEntry(targets, li, kTag, "targets")) remaintargets = *t;

    // A missing or unnamed template is let through and the level starts without one; only a named
    // template that fails to build sends the player back.
    if (const platform::TemplateRef* level = platform::listEntry(levels, li, kTag, "levels"); level && level->named()) {
        SceneObject* made = platform::instantiate(*level, transform().position(), transform().rotation());
        if (!made) {
            leaveUnplayableLevel();
            // Skips delaystartup, so no form, control set or camera comes on while the menu loads.
            return;
        }
        currentlevelz = made;
    }

    delaystartup();
}

void levelmanager::leaveUnplayableLevel() {
    // The content line above says what is wrong with the level's file; an empty level would
    // only leave the player driving round a city with nothing to do.
    platform::diag::error(kTag, "level " + std::to_string(selectedlevel) +
                                    " cannot be played: its template is refused; back to the level selection");
    // Set before the load is requested, so the flag is in place when the menu scene comes up.
    statics::MainMenu::gameplayback = true;
    platform::engine().loadSceneAsync("mainmenu");
}

// The animator setup and speed need the tiger object, but the colour parts are switched on without
// it. Parts of the other characters are not switched off here.
void levelmanager::dressTiger() {
    SceneObject* tiger = player(kTiger);
    const std::vector<ObjectRef>* colours[kCharacterCount] = {&player1_colours, &player2_colours, &player3_colours};
    static constexpr float kSpeed[kCharacterCount] = {0.35f, 0.35f, 0.2f};

    if (tiger) {
        platform::Animator* anim = tiger->getComponent<platform::Animator>();
        if (!anim) anim = tiger->getComponentInChildren<platform::Animator>(true);
        const platform::AvatarRef* avatar = platform::listEntry(dinoavat, selectedgun, kTag, "dinoavat");
        const platform::AnimatorControllerRef* controller = platform::listEntry(dinoanim, selectedgun, kTag, "dinoanim");
        if (anim && avatar) anim->useAvatar(*avatar);
        if (anim && controller) anim->useController(*controller);
    }

    // Guards the two fixed arrays, which unlike the lists have no checked lookup.
    if (selectedgun < 0 || selectedgun >= kCharacterCount) return;
    for (const ObjectRef& part : *colours[selectedgun]) setActive(part, true);
    if (tiger)
        if (auto* motor = tiger->getComponent<ThirdPersonCharacter>()) motor->m_MoveSpeedMultiplier = kSpeed[selectedgun];
}

void levelmanager::delaystartup() {
    setActive(othercanvas, true);

    // Level 5 gives kTiger: its controls, camera and object come on together and it becomes
    // currentplayer. Outside 1..40 no form is started.
    if (const int k = startingForm(selectedlevel); k >= 0) {
        SceneObject* p = player(k);
        pointMinimapAt(minimap, p);
        setActive(control(k), true);
        setActive(camera(k), true);
        setActive(p, true);
        currentplayer = p;
    }

    // The briefing sits on this object when the scene has one.
    platform::callFirstAnswering(object(), "missionbottomread", {}, this);
}

// ---- form switching ----

void levelmanager::makeCurrent(int to) {
    SceneObject* p = player(to);
    currentplayer = p;
    pointMinimapAt(minimap, p);
}

// First half of a timed switch. Both the transformation object and the new form take the old
// form's pose now, but the new form stays off until the completion runs. Until then currentplayer
// is still the old, inactive form.
void levelmanager::beginTransform(int from, int to, int trans, const char* completion) {
    SceneObject* a = player(from);
    SceneObject* t = platform::objectAt(Trans, trans, kTag, "Trans");
    setActive(control(from), false);
    setActive(a, false);
    copyLocalPose(a, t);
    setActive(t, true);
    copyLocalPose(a, player(to));
    setActive(camera(from), false);
    invoke(completion, kTransformSeconds);
}

// Second half: trans must be the index given to beginTransform, or the transformation object would
// stay visible beside the new form.
void levelmanager::endTransform(int to, int trans) {
    setActive(camera(to), true);
    setActive(platform::objectAt(Trans, trans, kTag, "Trans"), false);
    setActive(control(to), true);
    setActive(player(to), true);
}

// Switches in one call, with no transformation object and no delay. The new camera comes on before
// the old one goes off, so there is no moment without either.
void levelmanager::instantSwitch(int from, int to) {
    SceneObject* a = player(from);
    SceneObject* b = player(to);
    setActive(control(from), false);
    setActive(a, false);
    copyLocalPose(a, b);
    setActive(camera(to), true);
    setActive(camera(from), false);
    setActive(control(to), true);
    setActive(b, true);
    makeCurrent(to);
}

// The Trans index and the completion name go together: 0 with rt, 1 with tr, 2 with rc, 3 with cr.
void levelmanager::RobotoTiger() { beginTransform(kRobot, kTiger, 0, "rt"); }
void levelmanager::TigertoRobot() { beginTransform(kTiger, kRobot, 1, "tr"); }
void levelmanager::RobotoCar() { beginTransform(kRobot, kCar, 2, "rc"); }

void levelmanager::CartoRobot() {
    // The store is read again here; a character outside the three shows no dummy car.
    const int g = savedkeys::getInt(savedkeys::Gun);
    // This is the raw stored value, not the range-checked selectedgun, so it is tested before it
    // is used as an index.
    if (g >= 0 && g < kCharacterCount) setActive(platform::objectAt(TransfromDumyCars, g, kTag, "TransfromDumyCars"), true);
    beginTransform(kCar, kRobot, 3, "cr");
}

void levelmanager::CartoFlyingCar() { instantSwitch(kCar, kFlyingCar); }
void levelmanager::FlyingCartoCar() { instantSwitch(kFlyingCar, kCar); }

void levelmanager::rt() {
    // Returning here leaves both forms off and the transformation object on, so no form or control
    // set comes back after the ending.
    if (outcome_ != Outcome::None) return;
    endTransform(kTiger, 0);
    makeCurrent(kTiger);
}

void levelmanager::tr() {
    if (outcome_ != Outcome::None) return;
    endTransform(kRobot, 1);
    makeCurrent(kRobot);
}

void levelmanager::rc() {
    if (outcome_ != Outcome::None) return;
    endTransform(kCar, 2);
    // Comes after endTransform and works on the pose copied when the switch began.
    raise(player(kCar), kCarLift);
    makeCurrent(kCar);
}

void levelmanager::cr() {
    if (outcome_ != Outcome::None) return;
    endTransform(kRobot, 3);
    raise(player(kRobot), -kRobotDrop);
    makeCurrent(kRobot);
}

// ---- coins, targets and the two endings ----

const int* levelmanager::coinGoal() const { return platform::listEntry(targetcoins, selectedlevel - 1, kTag, "targetcoins"); }

// Without a goal for this level the counter keeps its last text.
void levelmanager::cointextz() {
    const int* goal = coinGoal();
    if (goal && coinstext) coinstext->setText(coinCounterText(coinsearned, *goal));
}

void levelmanager::hideGameplayControls() {
    // The play-state controller owns the HUD controls; without one there is nothing to hide.
    platform::callFirstAnswering(object(), "hidecontrols", {}, this);
}

// For steps the ending depends on: an unanswered call is logged, while hideGameplayControls lets
// it pass in silence.
void levelmanager::callOnManager(const char* op) {
    if (platform::callFirstAnswering(object(), op, {}, this)) return;
    platform::diag::warn(kTag, std::string("nothing on the manager object answers ") + op + "; step skipped");
}

// With a goal of 100, 80 earned and an award of 30, the total becomes 110, the level is won and
// all 110 are paid, not just the goal. A level without a goal entry cannot be won by coins.
void levelmanager::coinscount(int coinsreceived) {
    coinsearned = coins::add(coinsearned, coinsreceived);
    cointextz();
    const int* goal = coinGoal();
    if (!goal || coinsearned < *goal) return;
    // Coins keep counting after the level is decided, but only the deciding award pays and dances.
    if (!decideOutcome(Outcome::Won)) return;
    savedkeys::addCash(coinsearned);
    hideGameplayControls();
    // The dance starts after 2 s and schedules the panel 8 s later, so the success panel comes 10
    // s after the deciding award.
    invoke("victorydance", kDanceDelay);
}

void levelmanager::victorydance() {
    setActive(windance, true);
    setActive(trees, false);
    // Clears every form rather than only currentplayer, so the result does not depend on which
    // form was active.
    for (int i = 0; i < static_cast<int>(players.size()); ++i) {
        setActive(players[static_cast<std::size_t>(i)], false);
        setActive(control(i), false);
        setActive(camera(i), false);
    }
    invoke("waitsuccess", kSuccessDelay);
}

void levelmanager::countfunt() {
    // From 3 targets, the third call reaches 0 and wins. Further calls go below zero but are
    // turned away by decideOutcome. This ending pays no coins into the stored cash.
    remaintargets -= 1;
    if (remaintargets > 0) return;
    if (!decideOutcome(Outcome::Won)) return;
    invoke("waitsuccess", kLastTargetDelay);
    hideGameplayControls();
}

// Called by name and so without a reason; it is taken from the hit points, and a call while they
// are above 0 counts as a loss with no reason.
void levelmanager::failcall() { fail(DamageManager::playerHP <= 0 ? FailReason::HitPoints : FailReason::None); }

void levelmanager::fail(FailReason why) {
    // A loss reported after a win, or a second loss, stops here and schedules no panel.
    if (!decide(Outcome::Lost, why)) return;
    // Zero delay: the failure panel opens after whatever failed the level has finished.
    invoke("waitfail", 0.0);
}

// Failed and Success are looked up by name on the other components of this object, so these
// strings must match the ops registered there.
void levelmanager::waitfail() { callOnManager("Failed"); }

void levelmanager::waitsuccess() { callOnManager("Success"); }
