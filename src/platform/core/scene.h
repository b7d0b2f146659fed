// Scene: the live tree of scene objects of one loaded scene, and the one place
// where lifecycle callbacks are dispatched (order rules: component.h).
// Changes during iteration are safe: step lists are walked by index and
// compacted after the pass, destruction is queued and flushed once per frame.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();  // tears down if not done yet
    // Disables, then destroys every object (the scene stays the engine's current one meanwhile).
    void teardown();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }

    // A new object, active, under parent (null: a root).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // An object not yet in the tree: builders fill it in, then attach() it.
    std::unique_ptr<SceneObject> makeDetached(std::string name);
    // Puts a detached object into the tree; it activates if its parent is active.
    SceneObject& attach(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);

    const std::deque<SceneObject*>& roots() const { return rootView_; }

    // Destroy at the end of this frame, or after `delay` seconds of game time.
    void destroy(SceneObject& object, double delay = 0.0);
    void destroy(Component& component, double delay = 0.0);

    // Lookups over active objects (like the game expects).
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // How many active objects carry the tag (findAllWithTag's size, without the list).
    std::size_t countWithTag(std::string_view tag) const;
    // By name anywhere in the tree, or by path from the root when it starts with '/'.
    SceneObject* find(std::string_view nameOrPath) const;
    // By path from the root, active or not ("Canvas/Panel/Button").
    SceneObject* findPath(std::string_view path) const;
    template <class T> T* findObjectOfType() const;

    std::size_t objectCount() const;  // counted again only after the tree changed
    // Bumped whenever an object joins or leaves the tree or moves within it.
    std::uint64_t structureVersion() const { return structureVersion_; }
    struct StepListSizes {
        std::size_t physics, frame, late;
    };
    StepListSizes stepListSizes() const;  // live entries of the per-step lists

    // ---- engine side: the frame phases ----
    void runStarts();
    void runPhysicsSteps();
    void runFrameSteps();
    void runLateFrameSteps();
    void flushDestroys();

    // ---- hierarchy side: called by SceneObject / Component ----
    void refreshActivation(SceneObject& top);
    void componentAdded(Component& c);
    void componentFlagChanged(Component& c);
    void reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays);

private:
    struct StepList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };

    Engine& engine_;
    std::string name_;
    // Deques: teardown takes roots off the front one by one, in scene order.
    std::deque<std::unique_ptr<SceneObject>> roots_;
    std::deque<SceneObject*> rootView_;
    StepList physics_, frame_, late_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<ObjectRef> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::uint64_t structureVersion_ = 0;
    mutable std::uint64_t countedVersion_ = ~0ull;
    mutable std::size_t count_ = 0;
    bool tearingDown_ = false;
    bool tornDown_ = false;

    bool parentActive(const SceneObject& o) const;
    void bringUp(Component& c);
    void bringDown(Component& c);
    void list(Component& c);
    void unlist(Component& c);
    static void add(StepList& l, Component& c, std::int32_t& slot);
    static void remove(StepList& l, std::int32_t& slot);
    static void compact(StepList& l, std::int32_t Component::*slot);
    static void runSteps(StepList& l, void (Component::*step)(), bool Component::*wants, std::int32_t Component::*slot);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& c);
    std::unique_ptr<SceneObject> take(SceneObject& object);  // out of its parent or the roots
};

template <class T>
T* Scene::findObjectOfType() const {
    for (SceneObject* r : rootView_)
        if (T* t = r->getComponentInChildren<T>(false)) return t;
    return nullptr;
}

}  // namespace platform
