// aircontrol: boost force, brake damping, clutch assists and the nose-down nudge
// of long boosted jumps; zooms the chase camera out while boosting.
#include "combat/aircontrol.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/vehicle/wheel_collider.h"
#include "platform/services/log.h"

// Turns boost and brake requests into forces, clutch changes and camera zoom. The Spdup and
// Spddown methods set flags; onFrame then counts airborne wheels and moves the camera, while
// onPhysics pushes, tilts or slows the car. onPhysics relies on the wheel count and airtime left
// by the latest onFrame. Its two routines report back through gasin and breakin, which later
// physics steps read and clear.
void aircontrol::registerType(platform::Registry& r) {
    r.add<aircontrol>("aircontrol")
        .field("nossound", &aircontrol::nossound)
        .field("boost", &aircontrol::boost)
        .field("DampingVelocity", &aircontrol::DampingVelocity)
        .field("Car", &aircontrol::Car)
        .field("carnitro", &aircontrol::carnitro)
        .field("airtime", &aircontrol::airtime)
        .field("Cars", &aircontrol::Cars)
        .op("Spdup", &aircontrol::Spdup)
        .op("Spdup1", &aircontrol::Spdup1)
        .op("Spdup2", &aircontrol::Spdup2)
        .op("Spddown", &aircontrol::Spddown)
        .op("Spddown1", &aircontrol::Spddown1)
        .op("Waitforsec", &aircontrol::Waitforsec)
        .op("waitforsecbreak", &aircontrol::waitforsecbreak);
}

using namespace platform;

Ref<aircontrol> aircontrol::ins;

namespace {

AudioSource* soundOn(const ObjectRef& o) { return o ? o->getComponent<AudioSource>() : nullptr; }

// Prefers the camera that follows the car; otherwise returns the first one found under this root,
// or null.
ChaseCamera* findChase(SceneObject& o, SceneObject* car) {
    ChaseCamera* any = nullptr;
    for (ChaseCamera* c : o.getComponentsInChildren<ChaseCamera>(false)) {
        if (car && c->target.get() == car) return c;
        if (!any) any = c;
    }
    return any;
}

}  // namespace

CarController* aircontrol::carController() const { return Car ? Car->getComponent<CarController>() : nullptr; }

Rigidbody* aircontrol::carBody() const { return Car ? Car->getComponent<Rigidbody>() : nullptr; }

// The cached camera is reused while it stays active and enabled, without checking its target
// again. A failed search caches null, so the next call searches again.
ChaseCamera* aircontrol::chaseCamera() {
    // The package's chase camera: the one following our car, else any running one.
    if (ChaseCamera* c = chase_.get(); c && c->isActiveAndEnabled()) return c;
    ChaseCamera* found = nullptr;
    for (SceneObject* root : scene().roots()) {
        ChaseCamera* c = findChase(*root, Car.get());
        // A later root replaces the first find only when its camera follows our car.
        if (c && (!found || (Car && c->target.get() == Car.get()))) found = c;
        if (found && Car && found->target.get() == Car.get()) break;
    }
    chase_ = found;
    return found;
}

void aircontrol::onStart() {
    ins = this;
    for (std::size_t i = 0; i < Cars.size(); ++i) {
        SceneObject* body = Cars[i].get();
        if (!body || !body->activeSelf()) continue;
        if (body->childCount() == 0) {
            diag::warn("aircontrol", "Cars[" + std::to_string(i) + "] '" + body->name() + "' has no nitro child; kept the previous one");
            continue;
        }
        // The last active body with a child wins; if none qualifies, the authored carnitro stays.
        carnitro = body->child(0);
    }
}

void aircontrol::onFrame() {
    // Despite its name, this counts wheels off the ground: 4 is fully airborne, 0 is fully landed
    // or no car. An unassigned wheel is not counted, so such a car never reaches 4.
    tiresOnGround = 0;
    if (CarController* car = carController())
        for (const Ref<WheelCollider>* w : {&car->wheelFrontRight, &car->wheelFrontLeft, &car->wheelRearRight, &car->wheelRearLeft})
            if (WheelCollider* wheel = w->get(); wheel && !wheel->isGrounded()) ++tiresOnGround;
    // With one to three wheels up, airtime neither grows nor resets, so a partial touchdown does
    // not restart the jump's clock.
    if (tiresOnGround == 4) airtime += static_cast<float>(engine().time().deltaTime());
    if (tiresOnGround == 0) airtime = 0.0f;

    // Per frame, not per second: the zoom is part of the boost's feel.
    if (enablezoom && temp <= 15.0f) {
        temp += 0.05f;
        if (ChaseCamera* cam = chaseCamera()) cam->distance = temp;
    }
    if (disablezoom && temp >= 12.0f) {
        temp -= 0.05f;
        if (ChaseCamera* cam = chaseCamera()) cam->distance = temp;
    }
}

void aircontrol::onPhysics() {
    CarController* car = carController();
    Rigidbody* rb = carBody();
    if (!car || !rb) return;
    Transform& carTransform = Car->transform();
    const glm::quat q = carTransform.rotation();

    if (boost) {
        if (tiresOnGround == 4 && airtime > 0.5f) {
            // Spin is cancelled once per jump; a boosted step with all wheels down arms it again.
            if (airactive) {
                rb->setAngularVelocity(glm::vec3(0.0f));
                airactive = false;
            }
            // d follows the sign of w so q and -q get the same tilt.
            float d = 0.0f;
            // From a level pose (w = 1, x = 0), x becomes 0.0025, a tilt of about 0.29 degrees per
            // physics step.
            if (q.w > 0.0f) d = 0.0025f;
            else if (q.w < 0.0f) d = -0.0025f;
            if (d != 0.0f) carTransform.setRotation(glm::normalize(glm::quat(q.w, q.x + d, q.y, q.z)));
        }
        SceneObject* com = car->centreOfMassTransform.get();
        const Transform& frame = com ? com->transform() : carTransform;
        // Acceleration mode ignores the car's mass. The amount was chosen at the end of the
        // previous step.
        rb->addForce(frame.transformDirection(glm::vec3(0.0f, 0.0f, boostamount)), ForceMode::Acceleration);
        if (car->speedKmh() < 1.0f) startRoutine(Waitforsec(), "Waitforsec");
        if (gasin) {
            car->input.throttle = 1.0f;
            car->setClutch(0.0f);
        }
        if (tiresOnGround == 0) airactive = true;
    }

    if (brake) {
        if (car->gearDirection() == 1) {
            const glm::vec3 f = rb->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
            const glm::vec3 v = rb->velocity();
            // With a 0.02 s step and the default rate of 5, t is 0.1. The goal is the unit forward
            // vector, so 20 m/s straight ahead becomes 18.1, and sideways motion fades too. The
            // clamp prevents overshoot.
            const float t = std::clamp(static_cast<float>(engine().time().fixedDeltaTime()) * DampingVelocity, 0.0f, 1.0f);
            rb->setVelocity(v + (f - v) * t);
        }
        if (car->speedKmh() < 10.0f) car->setClutch(1.0f);
        if (car->clutch() == 1.0f) startRoutine(waitforsecbreak(), "waitforsecbreak");
        // Must follow the low-speed line above, so that once breakin is set its 0 overrides the 1.
        if (breakin) car->setClutch(0.0f);
    }

    // These closing rules run even with boost and brake off. gasin is cleared only after the boost
    // block has read it, so a car at standstill still gets a step of throttle.
    if (car->speedKmh() < 1.0f) gasin = false;
    boostamount = car->speedKmh() > 200.0f ? 0.0f : 25.0f;
    if (car->input.brake == 1.0f && car->speedKmh() > 60.0f) car->cutThrottleOnce();
    if (car->gearDirection() == 1) breakin = false;
}

Routine aircontrol::Waitforsec() {
    co_await waitSeconds(0.0);
    gasin = true;
}

Routine aircontrol::waitforsecbreak() {
    co_await waitSeconds(1.0);
    breakin = true;
}

void aircontrol::Spdup() {
    if (AudioSource* s = soundOn(nossound)) s->play();
    airactive = true;
    // Starting from the camera's present distance keeps the zoom from jumping.
    if (ChaseCamera* cam = chaseCamera()) temp = cam->distance;
    if (carnitro) carnitro->setActive(true);
    boost = true;
    enablezoom = true;
    disablezoom = false;
}

void aircontrol::Spdup1() {
    if (AudioSource* s = soundOn(nossound)) s->stop();
    airactive = false;
    boost = false;
    if (carnitro) carnitro->setActive(false);
    enablezoom = false;
    disablezoom = true;
}

// Boost and its sound continue until the delayed call runs.
void aircontrol::Spdup2() { invoke("Spdup1", 0.5); }

void aircontrol::Spddown() { brake = true; }

void aircontrol::Spddown1() { brake = false; }
