// ThirdPersonUserControl: stick input to character moves, relative to the main camera.
#include "level/ThirdPersonUserControl.h"

#include "level/ThirdPersonCharacter.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/services/log.h"

void ThirdPersonUserControl::registerType(platform::Registry& r) {
    r.add<ThirdPersonUserControl>("ThirdPersonUserControl");
}

using namespace platform;

void ThirdPersonUserControl::onStart() {
    if (Camera* cam = Camera::main())
        m_Cam = &cam->object();
    else
        m_Cam = scene().findWithTag("MainCamera");
    if (!m_Cam)
        diag::warn("ThirdPersonUserControl", "no main camera found on '" + object().name() + "': the stick moves along the world axes");
    m_Character = object().getComponent<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::onFrame() {
    if (m_Jump) return;
    if (InputSystem* input = engine().system<InputSystem>()) m_Jump = input->getButtonDown("Jump");
}

void ThirdPersonUserControl::onPhysics() {
    float h = 0.0f, v = 0.0f;
    bool crouch = false, run = false;
    if (InputSystem* input = engine().system<InputSystem>()) {
        h = input->getAxis("Horizontal");
        v = input->getAxis("Vertical");
        // Its keys, its pad button or the on-screen Crouch (a virtual button: nothing while play is held).
        crouch = input->getButton("Crouch");
        run = input->getButton("Run");  // the on-screen Run, held by its key or pad button too
    }
    if (SceneObject* cam = m_Cam.get()) {
        const Transform& t = cam->transform();
        glm::vec3 f = t.forward();
        f.y = 0.0f;
        m_CamForward = glm::length(f) > 0.0f ? glm::normalize(f) : glm::vec3(0.0f);
        m_Move = v * m_CamForward + h * t.right();
    } else {
        m_Move = v * glm::vec3(0.0f, 0.0f, 1.0f) + h * glm::vec3(1.0f, 0.0f, 0.0f);
    }
    if (ThirdPersonCharacter* c = m_Character.get()) c->Move(m_Move, crouch, m_Jump, run);
    m_Jump = false;
}
