// newpick: coin and health pickups of the active player form.
#include "level/newpick.h"

#include <cmath>

#include "combat/DamageManager.h"
#include "level/levelmanager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/services/log.h"

void newpick::registerType(platform::Registry& r) {
    r.add<newpick>("newpick")
        .field("healthimg", &newpick::healthimg)
        .field("coinimg", &newpick::coinimg)
        .field("coins", &newpick::coins)
        .field("healthbar", &newpick::healthbar)
        .field("coinSound", &newpick::coinSound)
        .field("healthSound", &newpick::healthSound)
        .op("coinseffect", &newpick::coinseffect)
        .op("waitoff", &newpick::waitoff);
}

int newpick::healthBarReading(const platform::Slider& bar) {
    return static_cast<int>(std::lround(static_cast<double>(bar.value) * kFullHealth));
}

void newpick::onTriggerEnter(platform::Collider& other) {
    platform::SceneObject& picked = other.object();
    // A second collider of this form touching the same pickup in the same step finds it gone.
    if (!picked.activeInHierarchy()) return;
    if (picked.compareTag("coin")) {
        pickCoin();
        playAt(coinSound, picked);
    } else if (picked.compareTag("health")) {
        // At full health the cross stays for later and nothing shows.
        if (!canHeal()) return;
        pickHealth();
        playAt(healthSound, picked);
    } else {
        return;
    }
    picked.setActive(false);
    invoke("waitoff", kIndicatorSeconds);
}

void newpick::pickCoin() {
    setActive(coinimg, true);
    setActive(coins, true);
    if (levelmanager* lm = levelmanager::instance.get())
        lm->coinscount(kCoinValue);
    else
        platform::diag::warn("newpick", "no level controller to pay the coin to; step skipped");
}

bool newpick::canHeal() const {
    // Without a bar the shared hit points are what it would read.
    const int reading = healthbar ? healthBarReading(*healthbar) : DamageManager::playerHP;
    return reading <= kHealLimit;
}

void newpick::playAt(const std::string& clip, const platform::SceneObject& where) {
    if (clip.empty()) return;
    if (auto* audio = scene().engine().system<platform::AudioSystem>()) audio->playClipAtPoint(clip, where.transform().position());
}

void newpick::pickHealth() {
    setActive(healthimg, true);
    DamageManager::playerHP += kHealAmount;
    if (healthbar) healthbar->setValue(healthbar->value + static_cast<float>(kHealAmount) / kFullHealth);
}

void newpick::coinseffect() {
    setActive(coins, true);
    invoke("waitoff", kIndicatorSeconds);
}

void newpick::waitoff() {
    setActive(coinimg, false);
    setActive(healthimg, false);
    setActive(coins, false);
}
