// WeaponLauncher: one weapon mounted on a unit (a gun, a missile pod). Asked to fire, it sends
// a volley of projectile copies from its muzzle, if its fire interval has passed and it has
// ammunition, each propelled by its own rigid body and told who fired it and what it is after.
// While selected it turns toward the nearest target in its range and cone, and can mark that
// target with a crosshair; otherwise it faces its resting forward.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/field_codec.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
class Rigidbody;
}  // namespace platform

class WeaponLauncher : public platform::Component {
public:
    // ---- authored ----
    platform::TemplateRef projectile;  // what one shot creates; it needs a Rigidbody to fly
    platform::ObjectRef muzzle;        // where shots leave, along its +z; empty: this object
    int volley = 1;                    // projectiles per shot
    float spread = 0.0f;               // degrees: each projectile leaves within this cone of the muzzle
    float muzzleSpeed = 80.0f;         // m/s along the muzzle, on top of the unit's own velocity
    float fireInterval = 0.2f;         // game seconds from one shot to the next
    int clipSize = 0;                  // shots per clip; 0: it never runs dry
    float reloadTime = 1.5f;           // game seconds to refill an empty clip
    std::string fireSound;             // clip played on this object's AudioSource at every shot
    std::string reloadSound;           // the reloading clip, played when a reload begins
    std::vector<std::string> targetTags{"Enemy"};  // what it aims at; handed on to its projectiles
    float range = 150.0f;              // how far it looks for a target
    float aimCone = 35.0f;             // degrees either side of its resting forward it will turn
    float turnSpeed = 360.0f;          // degrees per second toward the target or back; 0: at once
    float homingRate = 0.0f;           // degrees per second its projectiles turn toward the target; 0: none
    bool selected = false;             // only the selected launcher aims (set by the unit's controller)
    bool showCrosshair = false;        // marks the aimed target on screen
    platform::ObjectRef owner;         // the unit that fires; empty: found above this launcher

    // One volley now, if the interval has passed and there is ammunition; true when it left.
    bool Fire();
    // Content-facing: the same, for buttons and events.
    void Shoot() { Fire(); }

    // The unit credited with the shots: `owner` when set, else the nearest object at or above
    // this one with a WeaponController, else one with a DamageManager, else the topmost ancestor.
    platform::SceneObject* ownerObject() const;
    // Where a launcher aims at an object: the middle of its first collider, else its position.
    static glm::vec3 aimPointOf(const platform::SceneObject& target);

    // Read-outs (HUD, tests).
    int ammo() const;                  // shots left in the clip (clipSize 0: always 0)
    bool reloading() const;
    platform::SceneObject* target() const { return target_.get(); }
    glm::vec3 restingForward() const;  // world forward of the authored rotation

    void onStart() override;
    void onLateFrame() override;

    static void registerType(platform::Registry& r);

private:
    glm::quat restLocal_{1, 0, 0, 0};
    bool hasShot_ = false;
    double lastShot_ = 0.0;
    int used_ = 0;  // shots taken from the current clip
    bool reloading_ = false;
    double reloadDone_ = 0.0;
    bool warnedNoProjectile_ = false;
    bool warnedNoBody_ = false;
    platform::ObjectRef target_;

    void settleReload(double now);
    void beginReload(double now);
    platform::SceneObject* findTarget() const;
    void turnToward(const glm::quat& worldGoal, float dt);
    glm::vec3 carrierVelocity(const platform::SceneObject* unit) const;
    void launchOne(const platform::Transform& from, platform::SceneObject* unit, glm::vec3 inherited,
                   std::vector<platform::SceneObject*>& volleyCopies);
};
