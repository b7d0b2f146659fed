// ThirdPersonUserControl: turns the stick, the "Jump" button, the crouch key and the
// "Run" button into a camera-relative move for the ThirdPersonCharacter on the same object.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

class ThirdPersonCharacter;

namespace platform {
class Registry;
}

class ThirdPersonUserControl : public platform::Component {
public:
    platform::Ref<ThirdPersonCharacter> m_Character;  // on the same object, found at start
    platform::ObjectRef m_Cam;                        // the main camera's object (its transform steers), or none
    glm::vec3 m_CamForward{0.0f, 0.0f, 1.0f};
    glm::vec3 m_Move{0.0f};  // the last move handed on
    bool m_Jump = false;     // a press waiting for the next physics step

    void onStart() override;
    // Latches a "Jump" press until the next physics step uses it.
    void onFrame() override;
    // Reads the axes, the crouch key and the run button and moves the character.
    void onPhysics() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
