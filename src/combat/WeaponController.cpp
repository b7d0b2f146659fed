// WeaponController: launcher collection and selection, continuous fire, single shots, the
// hold-to-fire animations and the animated shots with their weapon models and fire buttons.
#include "combat/WeaponController.h"

#include "combat/WeaponLauncher.h"
#include "combat/weapons.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"

using namespace platform;

namespace {

constexpr double kShowAfterShot = 0.5;      // a launcher stays shown this long after a shot or release
constexpr double kAnimatedShotReset = 1.0;  // the animation event -> weaponoff
// An index into the guns list, so the third model; the animated shots themselves show models 0 and
// 1.
constexpr int kModelAfterShot = 2;          // the weapon model shown again after an animated shot

// Every bounds-checked list read that comes up short says so, once per read.
void reportShort(const SceneObject& o, const std::string& what) { diag::warn("weapons", "'" + o.path() + "' " + what); }

// Shows or hides the first `count` entries of a holder's list.
void setFirst(const SceneObject& owner, const std::vector<ObjectRef>& list, int count, bool on, const char* listName) {
    // The count was taken at start and the list may have changed since. With 3 counted and 2 held,
    // one warning is written and those 2 are still switched; empty entries are passed over.
    const int have = static_cast<int>(list.size());
    if (count > have)
        reportShort(owner, "counted " + std::to_string(count) + " " + listName + " but its weapons list holds " + std::to_string(have));
    for (int i = 0; i < count && i < have; ++i)
        if (SceneObject* o = list[static_cast<std::size_t>(i)].get()) o->setActive(on);
}

// Walks from `o` up to `top`, leaving out `top` itself, so the flag of the controller's own object
// has no say.
bool activeUpTo(const SceneObject& o, const SceneObject& top) {
    for (const SceneObject* p = &o; p && p != &top; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

}  // namespace

// ---- selection ----

WeaponLauncher* WeaponController::launcherAt(int index) const {
    // Null stands for an index outside the list as well as for an empty entry, so callers need
    // just one test.
    if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[static_cast<std::size_t>(index)].get();
}

bool WeaponController::selectionValid() const { return launcherAt(CurrentWeapon) != nullptr; }

WeaponLauncher* WeaponController::GetCurrentWeapon() const { return launcherAt(CurrentWeapon); }

// For operations that need an object to act on: a selection without a launcher gives a warning and
// null, while GetCurrentWeapon gives null quietly.
SceneObject* WeaponController::selectedObject(const char* operation) const {
    if (WeaponLauncher* l = launcherAt(CurrentWeapon)) return &l->object();
    reportShort(object(), std::string(operation) + ": weapon " + std::to_string(CurrentWeapon) + " is not one of its " +
                              std::to_string(WeaponLists.size()) + " launchers; skipped");
    return nullptr;
}

// ---- lifecycle ----

void WeaponController::onCreate() {
    // The children are brought up after this object, so their own flags decide: a launcher
    // counts when it and everything between it and this object are active.
    std::vector<WeaponLauncher*> found;
    for (WeaponLauncher* l : object().getComponentsInChildren<WeaponLauncher>(true))
        if (activeUpTo(l->object(), object())) found.push_back(l);
    if (found.empty()) return;  // the authored list stands
    // Launchers found in the hierarchy replace the authored list entirely; the two are not merged.
    WeaponLists.assign(found.begin(), found.end());
    for (WeaponLauncher* l : found) l->targetTags = TargetTag;
}

void WeaponController::onStart() {
    // The counts are fixed here and later bound how many models and buttons are switched. Without
    // a weapons component both stay 0 and nothing is switched.
    if (const weapons* w = object().getComponent<weapons>()) {
        totalguns = static_cast<int>(w->guns.size());
        totalbtns = static_cast<int>(w->firebuttons.size());
    }
    for (std::size_t i = 0; i < WeaponLists.size(); ++i) {
        WeaponLauncher* l = WeaponLists[i].get();
        if (!l) {
            reportShort(object(), "WeaponLists[" + std::to_string(i) + "] is empty; skipped");
            continue;
        }
        // Handed out again because an authored list that onCreate left standing has not had its
        // tags set yet.
        l->targetTags = TargetTag;
        l->showCrosshair = ShowCrosshair;
    }
    // Every launcher starts hidden; LaunchWeapon(), WStart and the animated shots show the one
    // they need.
    for (const Ref<WeaponLauncher>& l : WeaponLists)
        if (l) l->object().setActive(false);
}

void WeaponController::onFrame() {
    // All flags are cleared before one is set, so a changed selection never leaves two launchers
    // selected. A launcher without the flag drops its target and turns back to rest.
    for (const Ref<WeaponLauncher>& l : WeaponLists)
        if (l) l->selected = false;
    WeaponLauncher* current = GetCurrentWeapon();
    if (current) current->selected = true;
    // Asked every frame: the launcher's own interval sets the rate.
    if (shootchk && current) current->Fire();
}

// ---- shots on request ----

void WeaponController::LaunchWeapon(int index) {
    // The index is stored even when no such entry exists; the shot is then skipped without a
    // warning. Unlike the overload below, this one neither shows the launcher nor schedules its
    // hiding.
    CurrentWeapon = index;
    if (WeaponLauncher* l = launcherAt(index)) l->Fire();
}

void WeaponController::LaunchWeapon() {
    // Shown before the shot, since onStart left it hidden. A bad selection is reported here, and
    // the Fire line then skips it quietly.
    if (SceneObject* o = selectedObject("LaunchWeapon")) o->setActive(true);
    if (WeaponLauncher* l = GetCurrentWeapon()) l->Fire();
    invoke("offdelay", kShowAfterShot);
}

void WeaponController::SwitchWeapon() {
    CurrentWeapon += 1;
    // With 3 launchers the selection runs 0, 1, 2, 0. An empty list always ends at 0, which
    // launcherAt answers with null.
    if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

// No range check: with a bad index GetCurrentWeapon returns null, continuous fire pauses and the
// direct operations warn.
void WeaponController::weaponch(int gun) { CurrentWeapon = gun; }

// The selection is read when the delay ends, not when the shot was fired.
void WeaponController::offdelay() {
    if (SceneObject* o = selectedObject("offdelay")) o->setActive(false);
}

// ---- hold-to-fire ----

void WeaponController::WStart(bool chk) {
    if (Animator* wing = mechwing.get()) {
        wing->setEnabled(true);
        wing->play("firewingson");
    }
    // The first shot comes from the next onFrame, not from here. `chk` is stored as passed, so
    // WStart(false) runs the animations without firing.
    shootchk = chk;
    if (SceneObject* o = selectedObject("WStart")) o->setActive(true);
    for (const Ref<Animator>& a : guntorotate)
        if (a) a->setEnabled(true);
}

void WeaponController::WExit(bool chk) {
    // The wing animator must stay enabled to play its closing state, while the barrel animators
    // below are simply switched off.
    if (Animator* wing = mechwing.get()) {
        wing->setEnabled(true);
        wing->play("firewingsoff");
    }
    shootchk = chk;
    for (const Ref<Animator>& a : guntorotate)
        if (a) a->setEnabled(false);
    invoke("offdelay", kShowAfterShot);
}

// ---- animated shots ----

void WeaponController::showButtons(bool on) const {
    const weapons* w = object().getComponent<weapons>();
    // An empty list that outlives the call: both branches of the conditional are then existing
    // vectors, and setFirst can take either by reference without a copy.
    static const std::vector<ObjectRef> none;
    setFirst(object(), w ? w->firebuttons : none, totalbtns, on, "fire buttons");
}

void WeaponController::hideGuns() const {
    const weapons* w = object().getComponent<weapons>();
    static const std::vector<ObjectRef> none;
    setFirst(object(), w ? w->guns : none, totalguns, false, "weapon models");
}

void WeaponController::animatedShot(int n, const char* state) {
    // The buttons stay hidden until weaponoff shows them again, so they are not on screen during
    // the animation.
    showButtons(false);
    // All counted models go first, so that model `n`, shown further down, is the one left visible.
    hideGuns();
    WeaponLauncher* launcher = launcherAt(n);
    // A missing launcher is reported but does not end the shot: the model and the animation still
    // run.
    if (launcher)
        launcher->object().setActive(true);
    else
        reportShort(object(), std::string(state) + ": no launcher " + std::to_string(n) + " among " +
                                  std::to_string(WeaponLists.size()) + "; skipped");
    const weapons* w = object().getComponent<weapons>();
    // Only the upper end is tested, because the callers pass the fixed values 0 and 1.
    if (w && n < static_cast<int>(w->guns.size())) {
        if (SceneObject* model = w->guns[static_cast<std::size_t>(n)].get()) model->setActive(true);
    } else {
        reportShort(object(), std::string(state) + ": no weapon model " + std::to_string(n) + "; skipped");
    }
    // Comes after the launcher is activated, because its own AudioSource plays the clip.
    if (launcher && !launcher->reloadSound.empty())
        if (AudioSource* a = launcher->object().getComponent<AudioSource>()) a->playOneShot(launcher->reloadSound);
    // Starts the state whose event calls Weaponanim or Weaponanim1; the shot and the later
    // weaponoff both come from there.
    if (Animator* anim = object().getComponent<Animator>()) anim->play(state);
}

void WeaponController::WeaponStart() { animatedShot(0, "shoot"); }

void WeaponController::Weapon2Start() { animatedShot(1, "shoot1"); }

void WeaponController::animationEvent(int n, const std::string& chk) {
    // The test is on the selection, the shot on the event's own launcher.
    if (chk == "true" && selectionValid())
        if (WeaponLauncher* l = launcherAt(n)) l->Fire();
    // Scheduled whatever `chk` holds, so the buttons and the resting model come back even when the
    // event fired nothing.
    invoke("weaponoff", kAnimatedShotReset);
}

void WeaponController::Weaponanim(std::string chk) { animationEvent(0, chk); }

void WeaponController::Weaponanim1(std::string chk) { animationEvent(1, chk); }

void WeaponController::weaponoff() {
    // Has to run before the resting model is shown: that model is in the same list and would be
    // hidden again.
    hideGuns();
    for (const Ref<WeaponLauncher>& l : WeaponLists)
        if (l) l->object().setActive(false);
    const weapons* w = object().getComponent<weapons>();
    if (w && kModelAfterShot < static_cast<int>(w->guns.size())) {
        if (SceneObject* model = w->guns[kModelAfterShot].get()) model->setActive(true);
    } else {
        reportShort(object(), "weaponoff: no weapon model " + std::to_string(kModelAfterShot) + " to show again; skipped");
    }
    showButtons(true);
}

void WeaponController::registerType(Registry& r) {
    // LaunchWeapon is overloaded, so its address alone is ambiguous; the types of these two
    // pointers pick the version, and both are registered under one name.
    void (WeaponController::*launchAt)(int) = &WeaponController::LaunchWeapon;
    void (WeaponController::*launchSelected)() = &WeaponController::LaunchWeapon;
    r.add<WeaponController>("WeaponController")
        .field("TargetTag", &WeaponController::TargetTag)
        .field("WeaponLists", &WeaponController::WeaponLists)
        .field("CurrentWeapon", &WeaponController::CurrentWeapon)
        .field("ShowCrosshair", &WeaponController::ShowCrosshair)
        .field("shootchk", &WeaponController::shootchk)
        .field("guntorotate", &WeaponController::guntorotate)
        .field("mechwing", &WeaponController::mechwing)
        .op("LaunchWeapon", launchSelected)
        .op("LaunchWeapon", launchAt)
        .op("SwitchWeapon", &WeaponController::SwitchWeapon)
        .op("weaponch", &WeaponController::weaponch)
        .op("WStart", &WeaponController::WStart)
        .op("WExit", &WeaponController::WExit)
        .op("WeaponStart", &WeaponController::WeaponStart)
        .op("Weapon2Start", &WeaponController::Weapon2Start)
        .op("Weaponanim", &WeaponController::Weaponanim)
        .op("Weaponanim1", &WeaponController::Weaponanim1)
        .op("weaponoff", &WeaponController::weaponoff)
        .op("offdelay", &WeaponController::offdelay);
}
