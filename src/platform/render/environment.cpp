// RenderEnvironment: registration and the settings in use.
#include "platform/render/environment.h"

#include "platform/render/render_world.h"

namespace platform {

RenderEnvironment::~RenderEnvironment() { RenderWorld::instance().environments.remove(slot_); }

EnvironmentSettings RenderEnvironment::settings() const { return {skyTop, skyHorizon, fog, fogColor, fogStart, fogEnd}; }

EnvironmentSettings RenderEnvironment::current() {
    const RenderEnvironment* best = nullptr;
    RenderWorld::instance().environments.forEach([&](RenderEnvironment& e) {
        if (!best || e.stamp_ > best->stamp_) best = &e;
    });
    return best ? best->settings() : EnvironmentSettings{};
}

void RenderEnvironment::onEnable() {
    stamp_ = RenderWorld::instance().nextEnableStamp();
    RenderWorld::instance().environments.add(*this, slot_);
}

void RenderEnvironment::onDisable() { RenderWorld::instance().environments.remove(slot_); }

}  // namespace platform
