// wheelmove: the tween follows whether the form's animator is in its "run" state.
#include "level/wheelmove.h"

#include "platform/content/registry.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"

void wheelmove::registerType(platform::Registry& r) {
    r.add<wheelmove>("wheelmove").field("player", &wheelmove::player);
}

void wheelmove::onCreate() {
    spin_ = object().getComponent<platform::RotationTween>();
    if (!spin_) platform::diag::warn("wheelmove", "'" + object().path() + "' has no RotationTween to spin");
}

void wheelmove::onFrame() {
    if (!spin_) return;
    const bool running = player && player->currentStateName(0) == "run";
    spin_->setEnabled(running);
}
