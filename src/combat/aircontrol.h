// aircontrol: the wheeled form's nitro boost, brake assist and in-air attitude
// correction, working beside the vehicle package's car controller.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/car_controller.h"
#include "platform/physics/vehicle/chase_camera.h"

namespace platform {
class Registry;
}

class aircontrol : public platform::Component {
public:
    platform::ObjectRef nossound;  // carries the boost sound's audio source
    bool boost = false;            // set by Spdup, cleared by Spdup1
    float DampingVelocity = 5.0f;  // brake damping rate per second
    platform::ObjectRef Car;       // rigid body + car controller
    platform::ObjectRef carnitro;  // nitro effect shown while boosting
    float airtime = 0.0f;          // seconds with all four wheels off the ground
    std::vector<platform::ObjectRef> Cars;  // alternative bodies; the active one supplies the nitro

    static platform::Ref<aircontrol> ins;  // the controller that started last

    // Boost on / off / off in 0.5 s; brake on / off. Bound to the vehicle's on-screen controls.
    void Spdup();
    void Spdup1();
    void Spdup2();
    void Spddown();
    void Spddown1();

    // Throttle assist: resumes a frame later and asks for full throttle.
    platform::Routine Waitforsec();
    // Brake assist: after 1 s lets the clutch engage again.
    platform::Routine waitforsecbreak();

    void onStart() override;
    void onFrame() override;
    void onPhysics() override;

    // Read-outs of the private state (HUD, tests).
    bool braking() const { return brake; }
    bool zoomingOut() const { return enablezoom; }
    bool zoomingIn() const { return disablezoom; }
    float zoomDistance() const { return temp; }
    bool gasHeld() const { return gasin; }
    float boostAmount() const { return boostamount; }
    bool clutchReleased() const { return breakin; }
    int wheelsOffGround() const { return tiresOnGround; }
    bool airArmed() const { return airactive; }

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    bool brake = false;
    bool enablezoom = false;
    bool disablezoom = false;
    float temp = 0.0f;
    bool gasin = false;
    float boostamount = 25.0f;
    bool breakin = false;
    int tiresOnGround = 0;
    bool airactive = false;

    platform::Ref<platform::ChaseCamera> chase_;
    platform::CarController* carController() const;
    platform::Rigidbody* carBody() const;
    platform::ChaseCamera* chaseCamera();
};
