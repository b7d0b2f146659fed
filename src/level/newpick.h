// newpick: the player form's pickups. Coins pay into the level's total, health heals the
// player; both play their sound, show an indicator for a few seconds and are gone for the
// rest of the level. A health cross that would heal nothing is left where it is.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"

namespace platform {
class Registry;
}

class newpick : public platform::Component {
public:
    static constexpr int kCoinValue = 100;
    static constexpr int kHealAmount = 300;
    static constexpr int kHealLimit = 2700;   // a bar reading above this heals nothing
    static constexpr int kFullHealth = 3000;  // the hit points a full health bar stands for
    static constexpr double kIndicatorSeconds = 3.0;

    platform::ObjectRef healthimg;  // shown when health is picked up
    platform::ObjectRef coinimg;    // shown when a coin is picked up
    platform::ObjectRef coins;      // coin effect shown when coins are gained
    platform::Ref<platform::Slider> healthbar;  // the player's health bar (0..1 of kFullHealth)
    std::string coinSound = "coin";    // played where a coin is picked up
    std::string healthSound = "heal";  // played where a health cross is taken

    // The hit points the bar reads: its 0..1 value in units of kFullHealth, rounded.
    static int healthBarReading(const platform::Slider& bar);

    // Shows the coin effect for 3 seconds (a reward was paid).
    void coinseffect();
    // Hides the coin and health indicators and the coin effect.
    void waitoff();

    void onTriggerEnter(platform::Collider& other) override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

    // Whether a health cross heals now: not while the bar reads above kHealLimit.
    bool canHeal() const;

private:
    void pickCoin();
    void pickHealth();
    void playAt(const std::string& clip, const platform::SceneObject& where);
};
