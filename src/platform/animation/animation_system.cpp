// AnimationSystem: the per-frame animator pass.
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace platform {

void AnimationSystem::add(Animator& a) {
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) { animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end()); }

void AnimationSystem::afterRoutines(Engine& engine) {
    const float dt = static_cast<float>(engine.time().deltaTime());
    if (dt <= 0.0f) return;
    // Events may enable or destroy animators: walk a copy by handle.
    std::vector<Ref<Animator>> batch(animators_.begin(), animators_.end());
    for (const Ref<Animator>& ref : batch)
        if (Animator* a = ref.get(); a && a->isActiveAndEnabled()) a->update(dt);
}

}  // namespace platform
