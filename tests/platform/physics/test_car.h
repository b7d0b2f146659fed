// The test car: a 1200 kg hatchback with four wheels and its controller, for vehicle tests.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/car_controller.h"
#include "platform/physics/vehicle/wheel_collider.h"

namespace physicstest {

// A 1200 kg hatchback: body box, four wheels, the controller.
inline platform::SceneObject& buildCar(platform::Scene& scene, glm::vec3 at) {
    platform::SceneObject& car = scene.createObject("Car");
    car.transform().setPosition(at);
    car.addComponent<platform::Rigidbody>().setMass(1200.0f);
    auto& body = car.addComponent<platform::BoxCollider>();
    body.setSize({1.8f, 0.6f, 4.2f});
    body.setCenter({0, 0.55f, 0});
    const struct {
        const char* name;
        glm::vec3 pos;
    } wheels[] = {{"WheelFR", {0.8f, 0.35f, 1.35f}}, {"WheelFL", {-0.8f, 0.35f, 1.35f}},
                  {"WheelRR", {0.8f, 0.35f, -1.3f}}, {"WheelRL", {-0.8f, 0.35f, -1.3f}}};
    for (const auto& w : wheels) {
        platform::SceneObject& o = scene.createObject(w.name, &car);
        o.transform().setLocalPosition(w.pos);
        o.addComponent<platform::WheelCollider>();
    }
    car.addComponent<platform::CarController>();
    return car;
}

}  // namespace physicstest
