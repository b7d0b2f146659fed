// WeaponScript: a spinning rocket. While activated it spins about its own forward axis; every
// collision stops it (its body put to sleep), shows its explosion and breaks a "building" it
// struck. It does not remove itself.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
class Rigidbody;
}  // namespace platform

class WeaponScript : public platform::Component {
public:
    bool activated = false;       // in flight and spinning; cleared on impact (set by content)
    float rotationSpeed = 0.0f;   // degrees per second about its own z axis
    platform::ObjectRef explosion;  // shown on impact

    void onStart() override;
    void onFrame() override;
    void onCollisionEnter(const platform::Collision& collision) override;

    static void registerType(platform::Registry& r);

private:
    platform::Ref<platform::Rigidbody> rb;
};
