// PhysicsFixture: an engine with the physics and animation systems, an empty
// scene and helpers to build bodies in code and step whole physics steps.
#pragma once

#include <memory>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/paths/waypoint_path.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace physicstest {

inline void registerAll() {
    platform::Registry& r = platform::Registry::instance();
    platform::registerPhysicsTypes(r);
    platform::registerPathTypes(r);
    platform::registerAnimationTypes(r);
}

class PhysicsFixture : public testsupport::EngineFixture {
protected:
    platform::PhysicsSystem* physics = nullptr;

    void SetUp() override {
        registerAll();
        EngineFixture::SetUp();
        physics = &engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
    }

    // Loads a scene (JSON) after the systems exist.
    platform::Scene& scene(const std::string& json = R"({"objects":[]})") { return load(json); }

    // One frame of exactly one physics step.
    void physicsSteps(int n) { step(n, 0.02); }

    platform::SceneObject& ground(float y = 0.0f) {
        platform::SceneObject& g = engine->scene().createObject("Ground");
        g.transform().setPosition({0, y, 0});
        g.addComponent<platform::TerrainCollider>().setFlat(400.0f);
        return g;
    }

    platform::SceneObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f), float mass = 1.0f) {
        platform::SceneObject& o = engine->scene().createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<platform::BoxCollider>().setSize(size);
        if (mass > 0) o.addComponent<platform::Rigidbody>().setMass(mass);
        return o;
    }
};

}  // namespace physicstest
