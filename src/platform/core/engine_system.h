// EngineSystem: an engine-wide subsystem (physics, animation, input, audio,
// rendering) that the frame loop calls at fixed points.
#pragma once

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
    virtual void sceneActivated(Engine&, Scene&) {}   // a new scene has just been built
};

}  // namespace platform
