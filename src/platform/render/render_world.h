// RenderWorld: the live lists of render components (renderers, cameras, lights,
// particle systems, environments). Components join in onEnable and leave in
// onDisable (and, as a safety net, in their destructors), so the lists hold
// exactly what is active and enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class RenderEnvironment;

// An unordered list of handles with O(1) removal; each member keeps its own slot.
template <class T>
class LiveList {
public:
    void add(T& item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(Ref<T>(&item));
        slots_.push_back(&slot);
    }
    void remove(int& slot) {
        if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
        const auto i = static_cast<std::size_t>(slot);
        items_[i] = items_.back();
        slots_[i] = slots_.back();
        if (items_[i].get()) *slots_[i] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    std::size_t size() const { return items_.size(); }
    // Live members (a member that died without leaving reads null and is skipped).
    template <class F>
    void forEach(F&& f) const {
        for (const Ref<T>& r : items_)
            if (T* t = r.get()) f(*t);
    }
    // The member enabled most recently (highest enableStamp()), or null.
    T* latest() const {
        T* best = nullptr;
        forEach([&](T& t) {
            if (!best || t.enableStamp() > best->enableStamp()) best = &t;
        });
        return best;
    }

private:
    std::vector<Ref<T>> items_;
    std::vector<int*> slots_;  // each member's slot field, kept in step with items_
};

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
