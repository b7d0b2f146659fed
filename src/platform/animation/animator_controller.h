// AnimatorController: the authored state machine an Animator runs (parameters,
// states with clips, transitions with conditions) and the Avatar that maps a
// clip's part names onto child objects. Both are plain data read from JSON.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/field_codec.h"
#include "platform/core/operation.h"
#include "platform/content/content_name.h"

namespace platform {

enum class AnimProperty { Position, Rotation, Scale };

// Keyframes of one property of one part; values are vec3 (rotation: Euler degrees).
struct AnimTrack {
    std::string part;  // a part name (through the avatar) or a child path
    AnimProperty property = AnimProperty::Position;
    std::vector<float> times;  // seconds, ascending
    std::vector<glm::vec3> values;
    glm::vec3 sample(float t) const;  // linear between keys, held past the ends
};

// Calls a named operation on the animator's object when the clip passes a normalised time.
struct AnimEvent {
    float normalizedTime = 0.0f;
    std::string function;
    OpArg argument;
};

struct AnimClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = true;
    std::vector<AnimTrack> tracks;
    AnimTrack rootPosition;  // the body's own travel over the clip (root motion), local space
    AnimTrack rootRotation;  // Euler degrees of the body's turn over the clip
    std::vector<AnimEvent> events;
};

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is true
};

enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    std::string parameter;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0.0f;
};

struct AnimTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimCondition> conditions;
    float duration = 0.1f;  // seconds of cross-fade
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of `from` after which it may leave
};

struct AnimState {
    std::string name;
    std::string clip;  // empty: a state that holds the pose
    float speed = 1.0f;
    // A float parameter that scales the speed (and so the root motion) of the state: a
    // locomotion state driven by "Forward" stands still at 0 and runs at 1.
    std::string speedParameter;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimClip> clips;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;  // empty: the first state

    const AnimState* state(std::string_view n) const;
    const AnimClip* clip(std::string_view n) const;
};

// A named set of part bindings: clip part name -> child path under the animator's object.
struct Avatar {
    std::string name;
    std::map<std::string, std::string, std::less<>> parts;
};

// Reads a controller / avatar from JSON; returns an empty string or what is wrong.
std::string parseAnimatorController(const nlohmann::json& j, AnimatorController& out);
std::string parseAvatar(const nlohmann::json& j, Avatar& out);

// Authored references: an inline JSON object, or a name of a file in content/animators/.
struct AnimatorControllerRef {
    std::shared_ptr<const AnimatorController> controller;
    std::string file;  // to load when the animator is created
};
struct AvatarRef {
    std::shared_ptr<const Avatar> avatar;
    std::string file;
};


template <>
struct FieldCodec<AnimatorControllerRef> {
    static std::string kind() { return "an animator controller object or a file name in animators/"; }
    static std::string check(const nlohmann::json& v, const RefChecker&);
    static void assign(AnimatorControllerRef& o, const nlohmann::json& v, const RefResolver&);
};

template <>
struct FieldCodec<AvatarRef> {
    static std::string kind() { return "an avatar object or a file name in animators/"; }
    static std::string check(const nlohmann::json& v, const RefChecker&);
    static void assign(AvatarRef& o, const nlohmann::json& v, const RefResolver&);
};

}  // namespace platform
