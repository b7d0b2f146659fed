// Registers what moves the player's forms: the walking motor with its stick
// control, the flying-car controller and the wheeled form's boost assists.
#include "level/motor_types.h"

#include "combat/aircontrol.h"
#include "level/ThirdPersonCharacter.h"
#include "level/ThirdPersonUserControl.h"
#include "level/flyingcontrol.h"
#include "platform/content/registry.h"

// Builds the registry entries for four behaviours that move the player's forms, tying each content
// name to a class. Every field pairs a text name with a member pointer, and aircontrol also gets
// operations, which pair names with methods. The whole set is entered in one pass or, when the
// guard finds it already there, not at all.
void registerMotorTypes(platform::Registry& r) {
    // One name stands for all four types: if it is found, the other three are not looked up or
    // added either.
    if (r.find("ThirdPersonCharacter")) return;  // the app and tests may both ask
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
    // Added with its name alone, so this entry offers content no fields or operations.
    r.add<ThirdPersonUserControl>("ThirdPersonUserControl");
    r.add<flyingcontrol>("flyingcontrol")
        .field("forwardSpeed", &flyingcontrol::forwardSpeed)
        .field("backwardSpeed", &flyingcontrol::backwardSpeed)
        .field("climbSpeed", &flyingcontrol::climbSpeed)
        .field("descendSpeed", &flyingcontrol::descendSpeed)
        .field("yawSpeed", &flyingcontrol::yawSpeed)
        .field("acceleration", &flyingcontrol::acceleration)
        .field("minHeight", &flyingcontrol::minHeight)
        .field("maxHeight", &flyingcontrol::maxHeight)
        .field("bankAngle", &flyingcontrol::bankAngle)
        .field("pitchAngle", &flyingcontrol::pitchAngle)
        .field("bankSmoothing", &flyingcontrol::bankSmoothing)
        .field("body", &flyingcontrol::body);
    // The compiler checks the member pointers but not the strings beside them. Renaming a method
    // such as Spdup therefore leaves its operation name as it was, and content that uses the name
    // keeps matching.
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
