// AnimationSystem: updates every enabled Animator once a frame, after routines,
// by the frame's game time (so a time scale of 0 holds every pose).
#pragma once

#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace platform {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    void afterRoutines(Engine& engine) override;
    void add(Animator& a);
    void remove(Animator& a);
    std::size_t count() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;
};

}  // namespace platform
