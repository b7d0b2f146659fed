// ThirdPersonCharacter: the walking motor of the tiger and the robot. Probes the
// ground, turns the body, jumps, shapes the capsule for crouching and feeds the
// animator; on the ground the body travels by the animation's root motion.
#pragma once

#include <glm/glm.hpp>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace platform {
class Registry;
}

class ThirdPersonCharacter : public platform::Component {
public:
    // Authored.
    float m_MovingTurnSpeed = 360.0f;      // degrees per second at full forward speed
    float m_StationaryTurnSpeed = 180.0f;  // degrees per second standing
    float m_JumpPower = 12.0f;             // vertical speed of a jump, m/s
    float m_GravityMultiplier = 2.0f;      // gravity scale while airborne
    float m_RunCycleLegOffset = 0.2f;      // run-cycle phase for the jump-leg choice
    float m_MoveSpeedMultiplier = 1.0f;    // root-motion scale; also the "dino" push per step (set per character)
    float m_AnimSpeedMultiplier = 1.0f;    // animator playback speed while moving on the ground
    float m_GroundCheckDistance = 0.1f;    // ground probe length below the probe origin

    // State.
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    platform::Ref<platform::Animator> m_Animator;
    bool m_IsGrounded = false;
    bool new1 = false;  // landing effect armed by a jump
    float m_OrigGroundCheckDistance = 0.1f;
    static constexpr float k_Half = 0.5f;
    float m_TurnAmount = 0.0f;
    float m_ForwardAmount = 0.0f;
    glm::vec3 m_GroundNormal{0.0f, 1.0f, 0.0f};
    float m_CapsuleHeight = 0.0f;
    glm::vec3 m_CapsuleCenter{0.0f};
    platform::Ref<platform::CapsuleCollider> m_Capsule;
    bool m_Crouching = false;

    // Authored, optional: the landing effect (e.g. a dust burst).
    platform::ObjectRef effect1;

    // One step of movement: move is a world direction whose length is the wanted
    // speed fraction (cut to 1); called once per physics step. `run` asks a controller that
    // has a "Run" parameter (the robot's) for its run; others ignore it.
    void Move(glm::vec3 move, bool crouch, bool jump, bool run = false);

    void onStart() override;
    // Root-motion hand-over: the animator's travel becomes the body's horizontal velocity.
    void onAnimatorMove() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void PreventStandingInLowHeadroom();
    void UpdateAnimator(glm::vec3 move, bool run);
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    bool headroomBlocked();  // the sphere above the body meets something solid
    void pushForward(float distance);  // the tiger's own push, stopped short of what stands ahead
};
