// WeaponController: the one weapon controller of every armed unit. It gathers the unit's
// launchers, keeps one selected, and fires in three styles: hold-to-fire (continuous fire of
// the selected launcher, with wing and rotating-barrel animations), the animated shot (fire
// buttons hidden, a weapon model shown, a firing animation whose event fires the launcher)
// and single shots asked for by other behaviours.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Registry;
}

class WeaponLauncher;

class WeaponController : public platform::Component {
public:
    std::vector<std::string> TargetTag{"Enemy"};                // handed to every launcher
    std::vector<platform::Ref<WeaponLauncher>> WeaponLists;     // the unit's launchers, gathered at creation
    int CurrentWeapon = 0;                                      // the selected entry of WeaponLists
    bool ShowCrosshair = false;                                 // copied to every launcher at start
    bool shootchk = false;                                      // continuous fire is on
    std::vector<platform::Ref<platform::Animator>> guntorotate; // run only during continuous fire
    platform::Ref<platform::Animator> mechwing;                 // "firewingson" / "firewingsoff"

    // CurrentWeapon = index; fires it when that entry exists (the kit's AI controllers).
    void LaunchWeapon(int index);
    // One shot of the selected launcher, shown for 0.5 s (enemies, traffic, the player controller).
    void LaunchWeapon();
    // The next launcher, back to 0 after the last.
    void SwitchWeapon();
    // Selects `gun` as it is (an on-screen control).
    void weaponch(int gun);
    // The selected launcher when the selection is valid, else null.
    WeaponLauncher* GetCurrentWeapon() const;

    // Hold-to-fire: pressed / released.
    void WStart(bool chk);
    void WExit(bool chk);
    // Animated shots of weapon 0 ("shoot") and weapon 1 ("shoot1").
    void WeaponStart();
    void Weapon2Start();
    // Events inside "shoot" / "shoot1": "true" fires launcher 0 / 1; weaponoff follows in 1 s.
    void Weaponanim(std::string chk);
    void Weaponanim1(std::string chk);
    // After an animated shot: models and launchers hidden, model 2 and the fire buttons shown.
    void weaponoff();
    // Hides the selected launcher (scheduled 0.5 s after a single shot or a release).
    void offdelay();

    // Read-outs of the counts taken at start (tests, HUD).
    int gunCount() const { return totalguns; }
    int buttonCount() const { return totalbtns; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    static void registerType(platform::Registry& r);

private:
    int totalguns = 0;
    int totalbtns = 0;

    bool selectionValid() const;
    WeaponLauncher* launcherAt(int index) const;
    // The selected launcher's object for the operations that address it directly; a selection
    // past the list (or an empty entry) is reported and skipped.
    platform::SceneObject* selectedObject(const char* operation) const;
    void animatedShot(int n, const char* state);
    void animationEvent(int n, const std::string& chk);
    void showButtons(bool on) const;
    void hideGuns() const;
};
