// EngineSystem: an engine-wide subsystem (physics, animation, input, audio,
// rendering) that the frame loop calls at fixed points.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Engine;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void frameBegin(Engine&) {}               // before any behaviour runs (input)
    virtual void physicsStep(Engine&, double) {}      // after behaviours' physics hooks; then events
    virtual void afterRoutines(Engine&) {}            // before late frame steps (animation)
    virtual void render(Engine&) {}                   // last in the frame
    virtual void sceneUnloading(Engine&, Scene&) {}   // the outgoing scene is about to go
    virtual void betweenScenes(Engine&, const std::string& /*next*/) {}  // the outgoing scene is gone, nothing of the next built yet
    virtual void sceneActivated(Engine&, Scene&) {}   // a new scene has just been built

    // State the system keeps across scenes, for a recording's checkpoint: written into and
    // read from `state` under the system's own key. Restoring leaves the system as it was when
    // saved; false with a one-line message when the state is not the system's shape.
    virtual void saveState(nlohmann::json&) const {}
    // False, with the reason, while the system holds something a checkpoint cannot keep (then
    // no recording starts from this moment).
    virtual bool canSaveState(std::string* /*why*/) const { return true; }
    virtual bool restoreState(const nlohmann::json&, std::string*) { return true; }
};

}  // namespace platform
