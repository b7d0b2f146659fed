// Light: registration and which light is in use.
#include "platform/render/light.h"

#include "platform/render/render_world.h"

namespace platform {

Light::~Light() { RenderWorld::instance().lights.remove(slot_); }

Light* Light::main() {
    Light* best = nullptr;
    RenderWorld::instance().lights.forEach([&](Light& l) {
        if (!best || l.stamp_ > best->stamp_) best = &l;
    });
    return best;
}

void Light::onEnable() {
    stamp_ = RenderWorld::instance().nextEnableStamp();
    RenderWorld::instance().lights.add(*this, slot_);
}

void Light::onDisable() { RenderWorld::instance().lights.remove(slot_); }

}  // namespace platform
