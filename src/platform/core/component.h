// Component: the base of every behaviour and engine component on a scene object.
//
// Lifecycle, dispatched in one place (Scene) and in this order:
//   created    once, when the object is first active in the hierarchy (also for a
//              component whose own enabled flag is off). Objects authored or copied
//              inactive are not created until first activated. Parents before children.
//   enabled    each time it becomes active and enabled (object active in hierarchy and
//              its own flag on); right after created on the first activation.
//   started    once, before its first physics or frame step; at a scene load, after
//              every creation of that load.
//   physics    each physics step (fixed 0.02 s of game time; 0..n per frame).
//   frame      once a frame, after the physics steps.
//   lateFrame  once a frame, after scheduled calls and routines.
//   disabled   each time it stops being active and enabled.
//   destroyed  once, when destroyed, if it was ever created (after disabled).
//   trigger / collision hooks come from the physics system after each physics step;
//   afterAnimator comes from the animation system (root motion).
// A component only pays for the per-step hooks it overrides: the base versions
// take the component off their list the first time they are called.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/core/operation.h"
#include "platform/core/routine.h"

namespace platform {

class SceneObject;
class Transform;
class Scene;
class Engine;
class Collider;
struct TypeInfo;

// What a collision hook is told.
struct Collision {
    Collider* other = nullptr;     // the other collider (valid during the call)
    SceneObject* otherObject = nullptr;
    glm::vec3 point{0.0f};         // first contact point, world
    glm::vec3 normal{0.0f};        // contact normal, pointing at this object
    glm::vec3 relativeVelocity{0.0f};
};

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    // The component's own flag; toggling it fires enabled / disabled when the object is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    bool wasCreated() const { return created_; }
    bool wasStarted() const { return started_; }
    const TypeInfo* typeInfo() const { return typeInfo_; }  // null for unregistered types

    // Scheduled calls: run the named public operation after `delay` seconds of game time.
    // They run even while the object is inactive and never once this component is gone.
    void invoke(std::string_view operation, double delay, OpArg argument = {});

    // Routines. A routine started here stops when the object is deactivated or destroyed.
    void startRoutine(Routine routine, std::string_view name = {});
    void startRoutine(std::string_view operation);  // by name: a registered routine operation
    void stopRoutine(std::string_view name);         // every routine of this component with that name
    void stopAllRoutines();

    // Lifecycle hooks (see the order above).
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onPhysics();
    virtual void onFrame();
    virtual void onLateFrame();
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onAnimatorMove();  // base: the animator moves the object itself

    // Hands this update's root motion to the component; true when its type takes it over
    // (overrides onAnimatorMove).
    bool deliverAnimatorMove() {
        takesRootMotion_ = true;
        onAnimatorMove();
        return takesRootMotion_;
    }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Registry;
    friend class ContentLibrary;

    SceneObject* object_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;         // enabled callback delivered, disabled not yet
    bool startQueued_ = false;
    bool destroyedCalled_ = false;
    // Which per-step lists it may be on; cleared by the base hooks.
    bool wantsPhysics_ = true;
    bool wantsFrame_ = true;
    bool wantsLateFrame_ = true;
    bool takesRootMotion_ = true;
    // Its positions in the scene's step lists (-1: not listed).
    std::int32_t physicsSlot_ = -1;
    std::int32_t frameSlot_ = -1;
    std::int32_t lateSlot_ = -1;
};

}  // namespace platform
