// VehicleReset: the hold on the "Reset" button, the nearest road's centre line, and the
// vehicle set down upright on it.
#include "level/VehicleReset.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

void VehicleReset::registerType(platform::Registry& r) {
    r.add<VehicleReset>("VehicleReset")
        .field("holdSeconds", &VehicleReset::holdSeconds)
        .field("cooldownSeconds", &VehicleReset::cooldownSeconds)
        .field("rideHeight", &VehicleReset::rideHeight)
        .field("roadTag", &VehicleReset::roadTag)
        .field("endMargin", &VehicleReset::endMargin)
        .op("ResetVehicle", &VehicleReset::ResetVehicle);
}

using namespace platform;

namespace {
// The ground is looked for from this far above the road: under the tops of street props.
constexpr float kProbeHeight = 1.0f;
constexpr float kProbeDepth = 3.0f;
}

void VehicleReset::onFrame() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    const InputSystem* input = engine().system<InputSystem>();
    if (!input || !input->getButton("Reset")) {
        held_ = 0.0f;
        used_ = false;
        return;
    }
    if (used_ || cooldown_ > 0.0f) return;
    held_ += dt;
    if (held_ < holdSeconds) return;
    ResetVehicle();
    held_ = 0.0f;
    used_ = true;
}

bool VehicleReset::nearestRoad(glm::vec3& point, glm::vec3& along, std::string& road) const {
    const glm::vec3 at = transform().position();
    float best = std::numeric_limits<float>::max();
    for (SceneObject* r : scene().findAllWithTag(roadTag)) {
        if (!r->activeInHierarchy()) continue;
        const Transform& t = r->transform();
        // Road pieces are unit squares (plane or box) scaled to their size.
        const glm::vec3 local = t.inverseTransformPoint(at);
        const glm::vec3 nearest = t.transformPoint({std::clamp(local.x, -0.5f, 0.5f), 0.0f, std::clamp(local.z, -0.5f, 0.5f)});
        const float d = glm::length(glm::vec2(nearest.x - at.x, nearest.z - at.z));
        if (d >= best) continue;
        best = d;
        road = r->name();
        // Along the piece's longer side, at the middle across it, kept off its ends.
        const glm::vec3 o = t.transformPoint(glm::vec3(0.0f));
        const glm::vec3 ax = t.transformPoint({1, 0, 0}) - o, az = t.transformPoint({0, 0, 1}) - o;
        const bool alongZ = glm::length(az) >= glm::length(ax);
        const float length = glm::length(alongZ ? az : ax);
        const float keep = std::max(0.0f, 0.5f - endMargin / std::max(length, 1e-3f));
        const float s = std::clamp(alongZ ? local.z : local.x, -keep, keep);
        // At the piece's top: a plane's own height, a deck's upper face.
        point = t.transformPoint(alongZ ? glm::vec3(0, 0.5f, s) : glm::vec3(s, 0.5f, 0));
        along = alongZ ? az : ax;
        along.y = 0.0f;
        along = glm::normalize(along);
    }
    if (best == std::numeric_limits<float>::max()) return false;
    // Facing the way along the road nearest to where the vehicle faced.
    glm::vec3 f = transform().forward();
    f.y = 0.0f;
    if (glm::dot(f, along) < 0.0f) along = -along;
    return true;
}

float VehicleReset::groundUnder(glm::vec3 p) const {
    PhysicsSystem* physics = PhysicsSystem::current();
    if (!physics) return p.y;
    const glm::vec3 from{p.x, p.y + kProbeHeight, p.z};
    for (const RaycastHit& hit : physics->raycastAll(from, {0, -1, 0}, kProbeHeight + kProbeDepth)) {
        const SceneObject& o = hit.collider->object();
        if (&o == &object() || o.isDescendantOf(&object())) continue;
        if (hit.rigidbody) continue;  // traffic, crates, anything that moves: not the road
        return hit.point.y;
    }
    return p.y;
}

void VehicleReset::ResetVehicle() {
    glm::vec3 point = transform().position(), along = transform().forward();
    std::string road;
    along.y = 0.0f;
    if (!nearestRoad(point, along, road)) {
        // No road in this scene: upright where it is, facing as it faced.
        road.clear();
        if (glm::length(along) < 1e-3f) along = {0, 0, 1};
        along = glm::normalize(along);
    }
    const glm::vec3 to{point.x, groundUnder(point) + rideHeight, point.z};
    const glm::vec3 from = transform().position();
    transform().setPosition(to);
    transform().setRotation(glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0)));
    if (Rigidbody* rb = object().getComponent<Rigidbody>()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
    }
    cooldown_ = cooldownSeconds;
    engine().trace("vehicle_reset", [&](nlohmann::json& j) {
        j["vehicle"] = object().path();
        j["road"] = road;
        j["from"] = {from.x, from.y, from.z};
        j["to"] = {to.x, to.y, to.z};
    });
}
