// Animator: runs an AnimatorController on its object. Clips move the local
// position / rotation / scale of named child parts by keyframes; transitions
// cross-fade; clip events call named operations on the object's components;
// root motion is the body's travel each update, applied by the animator or
// handed to a behaviour's onAnimatorMove().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {

class Registry;

class Animator : public Component {
public:
    AnimatorControllerRef controller;  // authored
    AvatarRef avatar;                  // authored, optional
    float speed = 1.0f;
    bool applyRootMotion = false;
    bool keepStateOnDisable = false;   // false: re-enabling starts again from the default state

    // Swaps at run time; the state machine restarts in the default state.
    void setController(std::shared_ptr<const AnimatorController> c);
    void setAvatar(std::shared_ptr<const Avatar> a);
    // Swaps to an authored reference (inline or a file in content/animators/). It is also kept
    // as the authored value, so an animator first created later builds the same one.
    void useController(const AnimatorControllerRef& ref);
    void useAvatar(const AvatarRef& ref);
    const AnimatorController* runtimeController() const { return ctrl_.get(); }
    const Avatar* currentAvatar() const { return avatar_.get(); }

    void play(std::string_view state, float normalizedTime = 0.0f);  // jump to a state now
    // Asked for every frame by behaviours that pick a state each frame: enters `state` from its
    // start unless the animator is already in it (its current state with no blend going, or
    // the state it is blending into), which then keeps playing. A state the controller lacks is
    // reported once per animator and name.
    void enterState(std::string_view state);
    void crossFade(std::string_view state, float duration);          // blend into a state
    bool hasState(std::string_view state) const;
    std::string currentStateName(int layer = 0) const;
    bool isInTransition() const { return next_ >= 0; }
    float normalizedTime() const;  // of the current state: 1 per pass of its clip (keeps counting when looping)

    // Parameters (unknown names are a logged diagnostic and change nothing).
    void setFloat(std::string_view name, float value);
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);  // eased toward value
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const { return param(name) != nullptr; }
    int getInteger(std::string_view name) const;

    // Root motion of the last update, world space.
    glm::vec3 deltaPosition() const { return deltaPosition_; }
    glm::quat deltaRotation() const { return deltaRotation_; }

    void update(float dt);  // one update (the animation system calls it after routines)

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool wasDisabled_ = false;
    std::shared_ptr<const AnimatorController> ctrl_;
    std::shared_ptr<const Avatar> avatar_;
    std::vector<float> values_;                             // by parameter index
    std::unordered_map<std::string, std::size_t> paramIndex_;
    int current_ = -1, next_ = -1;                          // state indices
    float time_ = 0.0f, nextTime_ = 0.0f;                   // seconds into each state's clip
    float fade_ = 0.0f, fadeDuration_ = 0.0f;
    float lastDt_ = 0.0f;
    bool freshCurrent_ = false, freshNext_ = false;  // just entered: an event at time 0 fires
    glm::vec3 deltaPosition_{0.0f};
    glm::quat deltaRotation_{1, 0, 0, 0};
    std::unordered_map<std::string, ObjectRef> parts_;      // resolved part bindings
    std::vector<std::string> reportedMissing_;              // states enterState has warned about

    int stateIndex(std::string_view name) const;
    const AnimClip* clipOf(int state) const;
    float stateSpeed(int state) const;
    std::size_t* param(std::string_view name, const char* use);
    const std::size_t* param(std::string_view name) const;
    void restart();
    void evaluateTransitions();
    bool conditionsHold(const AnimTransition& t);
    void fireEvents(const AnimClip& clip, float fromSeconds, float toSeconds, bool starting);
    glm::vec3 rootTravel(const AnimClip& clip, float from, float to) const;
    float rootTurn(const AnimClip& clip, float from, float to) const;
    void applyPose(float weightNext);
    SceneObject* part(const std::string& name);
    void moveRoot();
};

// Registers Animator with the registry.
void registerAnimationTypes(Registry& registry);

}  // namespace platform
