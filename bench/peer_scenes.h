// The side-by-side workloads' static city and loose boxes, built from our components (the
// layouts are in peer_layouts.h).
#pragma once

#include <vector>

#include "peer_layouts.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace bench {

inline void addGround(platform::Scene& s) { s.createObject("Ground").addComponent<platform::TerrainCollider>().setFlat(2000.0f); }

inline void addCity(platform::Scene& s, const std::vector<StaticBox>& boxes) {
    for (const StaticBox& b : boxes) {
        platform::SceneObject& o = s.createObject("Building");
        o.transform().setPosition(b.centre);
        o.addComponent<platform::BoxCollider>().setSize(b.size);
    }
}

inline platform::Rigidbody& addLooseBox(platform::Scene& s, const Pose& pose, float mass, bool canSleep) {
    platform::SceneObject& o = s.createObject("Box");
    o.transform().setPosition(pose.position);
    o.transform().setEulerAngles(pose.eulerDegrees);
    o.addComponent<platform::BoxCollider>();
    platform::Rigidbody& rb = o.addComponent<platform::Rigidbody>();
    rb.setMass(mass);
    rb.setCanSleep(canSleep);
    return rb;
}

// The physics pile: ground, 200 buildings, 1,000 falling cubes of 1 kg. Returns the cubes.
inline std::vector<platform::Rigidbody*> buildPile(platform::Scene& s, bool canSleep) {
    addGround(s);
    addCity(s, pileCity());
    std::vector<platform::Rigidbody*> cubes;
    for (const Pose& p : pileCubes()) cubes.push_back(&addLooseBox(s, p, 1.0f, canSleep));
    return cubes;
}

}  // namespace bench
