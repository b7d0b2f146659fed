// ThirdPersonCharacter: ground probe, turning, jumps, crouch capsule and the
// animator feed of the walking forms.
#include "level/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

void ThirdPersonCharacter::registerType(platform::Registry& r) {
    r.add<ThirdPersonCharacter>("ThirdPersonCharacter")
        .field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed)
        .field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower)
        .field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier)
        .field("m_RunCycleLegOffset", &ThirdPersonCharacter::m_RunCycleLegOffset)
        .field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier)
        .field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier)
        .field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance)
        .field("effect1", &ThirdPersonCharacter::effect1);
}

using namespace platform;

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// The on-foot states a jump may start from: the walk, and the robot's run.
bool onFoot(const std::string& state) { return state == "Grounded" || state == "Run"; }
constexpr float kRestingRise = 0.1f;  // m/s
constexpr float kPushProbeShare = 0.8f;  // of the capsule's radius
constexpr float kPushSkin = 0.05f;       // m kept between the push and what it meets
}

void ThirdPersonCharacter::onStart() {
    m_Animator = object().getComponent<Animator>();
    m_Rigidbody = object().getComponent<Rigidbody>();
    m_Capsule = object().getComponent<CapsuleCollider>();
    if (CapsuleCollider* c = m_Capsule.get()) {
        m_CapsuleHeight = c->height();
        m_CapsuleCenter = c->center();
    }
    // The motor turns the body itself; physics must not tip it over.
    if (Rigidbody* rb = m_Rigidbody.get()) rb->setFreezeRotation(true, true, true);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(glm::vec3 move, bool crouch, bool jump, bool run) {
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    move = transform().inverseTransformDirection(move);
    CheckGroundStatus();
    // Onto the ground plane.
    move = move - m_GroundNormal * glm::dot(move, m_GroundNormal);
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;

    ApplyExtraTurnRotation();

    if (m_IsGrounded)
        HandleGroundedMovement(crouch, jump);
    else
        HandleAirborneMovement();

    ScaleCapsuleForCrouching(crouch);
    PreventStandingInLowHeadroom();

    UpdateAnimator(move, run);
}

void ThirdPersonCharacter::CheckGroundStatus() {
    RaycastHit hit;
    PhysicsSystem* physics = PhysicsSystem::current();
    const glm::vec3 origin = transform().position() + kUp * 0.1f;
    if (physics && physics->raycast(origin, -kUp, hit, m_GroundCheckDistance)) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        if (Animator* a = m_Animator.get()) a->applyRootMotion = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = kUp;
        if (Animator* a = m_Animator.get()) a->applyRootMotion = false;
    }
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    // Turns faster on the spot than the root motion alone would.
    const float t = std::clamp(m_ForwardAmount, 0.0f, 1.0f);
    const float turnSpeed = m_StationaryTurnSpeed + (m_MovingTurnSpeed - m_StationaryTurnSpeed) * t;
    const float dt = static_cast<float>(engine().time().deltaTime());
    transform().rotate(glm::vec3(0.0f, m_TurnAmount * turnSpeed * dt, 0.0f));
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
    Animator* a = m_Animator.get();
    if (crouch || !jump || !a || !onFoot(a->currentStateName(0))) return;
    if (Rigidbody* rb = m_Rigidbody.get()) {
        const glm::vec3 v = rb->velocity();
        rb->setVelocity(glm::vec3(v.x, m_JumpPower, v.z));
    }
    m_IsGrounded = false;
    a->applyRootMotion = false;
    m_GroundCheckDistance = 0.1f;
    if (SceneObject* fx = effect1.get()) {
        fx->setActive(false);
        new1 = true;
    }
}

void ThirdPersonCharacter::HandleAirborneMovement() {
    Rigidbody* rb = m_Rigidbody.get();
    if (!rb) return;
    PhysicsSystem* physics = PhysicsSystem::current();
    const glm::vec3 g = physics ? physics->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
    rb->addForce(g * m_GravityMultiplier - g, ForceMode::Force);
    // A short probe while rising keeps the take-off from reading as ground. A body come to
    // rest reads a hair of upward speed after the contact pushes it out of the ground; that
    // is no rise, or a hard landing would leave the form stuck in the air on the ground.
    m_GroundCheckDistance = rb->velocity().y <= kRestingRise ? m_OrigGroundCheckDistance : 0.01f;
}

bool ThirdPersonCharacter::headroomBlocked() {
    PhysicsSystem* physics = PhysicsSystem::current();
    CapsuleCollider* capsule = m_Capsule.get();
    Rigidbody* rb = m_Rigidbody.get();
    if (!physics || !capsule || !rb) return false;
    const float half = capsule->radius() * 0.5f;
    const glm::vec3 origin = rb->position() + kUp * half;
    const float distance = m_CapsuleHeight - half;
    RaycastHit hit;
    return physics->sphereCast(origin, half, kUp, hit, std::max(distance, 0.0f), kAllLayers, true);
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
    CapsuleCollider* capsule = m_Capsule.get();
    if (m_IsGrounded && crouch) {
        if (m_Crouching) return;
        if (capsule) {
            capsule->setHeight(capsule->height() / 2.0f);
            capsule->setCenter(capsule->center() / 2.0f);
        }
        m_Crouching = true;
        return;
    }
    if (headroomBlocked()) {
        m_Crouching = true;
        return;
    }
    if (capsule) {
        capsule->setHeight(m_CapsuleHeight);
        capsule->setCenter(m_CapsuleCenter);
    }
    m_Crouching = false;
}

void ThirdPersonCharacter::PreventStandingInLowHeadroom() {
    // The shape itself follows at the next crouch shaping.
    if (!m_Crouching && headroomBlocked()) m_Crouching = true;
}

void ThirdPersonCharacter::pushForward(float distance) {
    // A step taken blind carries the body a little further into a wall each frame than the
    // contacts push it back out, until it comes out inside the building and falls under the
    // city. A sphere a little narrower than the body (so a wall it already leans on is still
    // met) swept at its middle finds how far the way is clear; kerbs pass under it.
    const glm::vec3 ahead = transform().forward();
    float clear = distance;
    PhysicsSystem* physics = PhysicsSystem::current();
    if (CapsuleCollider* capsule = m_Capsule.get(); physics && capsule) {
        const float radius = capsule->radius() * kPushProbeShare;
        const glm::vec3 middle = transform().transformPoint(capsule->center());
        RaycastHit hit;
        if (physics->sphereCast(middle, radius, ahead, hit, distance + kPushSkin, kAllLayers, true, &object()))
            clear = std::clamp(hit.distance - kPushSkin, 0.0f, distance);
    }
    transform().translate(ahead * clear, Space::World);
}

void ThirdPersonCharacter::UpdateAnimator(glm::vec3 move, bool run) {
    Animator* a = m_Animator.get();
    if (!a) return;
    const float dt = static_cast<float>(engine().time().deltaTime());
    a->setFloat("Forward", m_ForwardAmount, 0.1f, dt);
    // The run's own clip carries the body further per stride; the controller decides when.
    if (a->hasParameter("Run")) a->setBool("Run", run && !m_Crouching);
    // The tiger gets its own push on top of the root motion.
    if (move.z != 0.0f && object().name() == "dino") pushForward(m_MoveSpeedMultiplier);
    a->setFloat("Turn", m_TurnAmount, 0.1f, dt);
    a->setBool("Crouch", m_Crouching);
    a->setBool("OnGround", m_IsGrounded);
    Rigidbody* rb = m_Rigidbody.get();
    if (!m_IsGrounded && rb) a->setFloat("Jump", rb->velocity().y);

    if (m_IsGrounded && a->getFloat("Jump") < -2.0f && new1) {
        if (SceneObject* fx = effect1.get()) {
            fx->transform().setPositionAndRotation(transform().position() - kUp * 0.7f, transform().rotation());
            fx->setActive(true);
        }
        new1 = false;
    }

    // Which leg leads a jump, from the phase of the run cycle.
    const float phase = a->normalizedTime() + m_RunCycleLegOffset;
    const float cycle = phase - std::floor(phase);
    const float jumpLeg = (cycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) a->setFloat("JumpLeg", jumpLeg);

    a->speed = (m_IsGrounded && glm::length(move) > 0.0f) ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::onAnimatorMove() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    Animator* a = m_Animator.get();
    Rigidbody* rb = m_Rigidbody.get();
    if (!m_IsGrounded || dt <= 0.0f || !a || !rb) return;
    const glm::vec3 v = a->deltaPosition() * m_MoveSpeedMultiplier / dt;
    rb->setVelocity(glm::vec3(v.x, rb->velocity().y, v.z));
}
