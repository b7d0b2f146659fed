// RenderWorld: the live lists of render components (renderers, cameras, lights,
// particle systems, environments). Components join in onEnable and leave in
// onDisable (and, as a safety net, in their destructors), so the lists hold
// exactly what is active and enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/live_list.h"

namespace platform {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class RenderEnvironment;

class RenderWorld {
public:
    static RenderWorld& instance();  // the process-wide world (one engine at a time)

    LiveList<MeshRenderer> renderers;
    LiveList<Camera> cameras;
    LiveList<Light> lights;
    LiveList<ParticleSystem> particles;
    LiveList<RenderEnvironment> environments;

    // A stamp that grows on every camera enable: the most recent wins the view.
    std::uint64_t nextEnableStamp() { return ++stamp_; }

private:
    std::uint64_t stamp_ = 0;
};

// A render component listed in one RenderWorld list while it is active and enabled: it joins
// in onEnable with a fresh enable stamp and leaves in onDisable and, as a safety net, when
// destroyed. `T` is the component itself: class Camera : public Listed<Camera, &RenderWorld::cameras>.
template <class T, LiveList<T> RenderWorld::*List>
class Listed : public Component {
public:
    ~Listed() override { (RenderWorld::instance().*List).remove(slot_); }

    // When it last joined its list: the most recent wins where the rule is "latest enabled".
    std::uint64_t enableStamp() const { return stamp_; }

    void onEnable() override {
        stamp_ = RenderWorld::instance().nextEnableStamp();
        (RenderWorld::instance().*List).add(static_cast<T&>(*this), slot_);
    }
    void onDisable() override { (RenderWorld::instance().*List).remove(slot_); }

private:
    std::uint64_t stamp_ = 0;
    int slot_ = -1;
};

}  // namespace platform
