// Scene: activation walks, the step lists and deferred destruction.
#include "platform/core/scene.h"

#include <algorithm>
#include <cassert>

#include "platform/content/registry.h"
#include "platform/core/engine.h"

namespace platform {

// Keeps the scene's object tree and drives component callbacks from it. Attaching, reparenting and
// setActive lead to refreshActivation, which compares each object's wanted state with its stored
// flag and hands components to bringUp or bringDown. A component brought up for the first time
// waits in a queue until runStarts starts it and puts it on the step lists. Destroy requests also
// queue, until flushDestroys disables, notifies and frees. Callbacks may change the tree in the
// middle of these walks, so handles are checked again after them.
Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() { teardown(); }

void Scene::teardown() {
    // Lets the destructor call this again after an explicit teardown.
    if (tornDown_) return;
    tearingDown_ = true;
    // Disabled for every live component, then destroyed, root by root. Objects made by
    // those callbacks never activate (tearingDown_) and go with the rest.
    std::vector<SceneObject*> roots(rootView_.begin(), rootView_.end());
    // Walks a copy, because a callback that adds or moves a root would invalidate iterators into
    // rootView_.
    for (SceneObject* r : roots) {
        r->dying_ = true;
        refreshActivation(*r);
    }
    while (!rootView_.empty()) destroyNow(*rootView_.front());
    roots_.clear();
    rootView_.clear();
    ++structureVersion_;
    // Requests that callbacks queued during teardown are dropped, since the tree they point into
    // is already gone.
    destroyObjects_.clear();
    destroyComponents_.clear();
    startQueue_.clear();
    tornDown_ = true;
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) { return attach(makeDetached(std::move(name)), parent); }

std::unique_ptr<SceneObject> Scene::makeDetached(std::string name) { return std::make_unique<SceneObject>(*this, std::move(name)); }

SceneObject& Scene::attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    assert(object && !object->parent_ && !object->isRoot_ && "attach of an object already in the tree");
    SceneObject& o = *object;
    ++structureVersion_;
    if (parent) {
        // children_ owns and childView_ mirrors it, so both are appended together and keep the
        // same order.
        o.parent_ = parent;
        parent->childView_.push_back(&o);
        parent->children_.push_back(std::move(object));
    } else {
        o.isRoot_ = true;
        rootView_.push_back(&o);
        roots_.push_back(std::move(object));
    }
    o.transform_.invalidate();
    // Comes last so that callbacks find the object already linked. Until now it had neither parent
    // nor root flag, so parentActive was false and its components stayed down.
    refreshActivation(o);
    return o;
}

// Covers everything except the object's own flag. It reads only the direct parent's stored result,
// so parents must be settled before their children. A detached object gives false.
bool Scene::parentActive(const SceneObject& o) const {
    if (o.dying_) return false;
    if (o.parent_) return o.parent_->activeInHierarchy_;
    return o.isRoot_ && !tearingDown_;
}

// ---- activation ----

namespace {
// Puts every parent before its children, an order that refreshActivation and object destruction
// both rely on.
void collectPreOrder(SceneObject& top, std::vector<SceneObject*>& out) {
    out.push_back(&top);
    for (SceneObject* c : top.children()) collectPreOrder(*c, out);
}
}  // namespace

// Brings a subtree in line with its flags. If A holds B and B holds C, switching A off clears A's
// flag, then B sees an inactive parent and falls, then C. Their own activeSelf_ values stay as
// they were, so switching A on again restores both.
void Scene::refreshActivation(SceneObject& top) {
    std::vector<SceneObject*> order;
    collectPreOrder(top, order);
    // Handles are taken before any callback runs, because the raw pointers in order may not
    // outlive the callbacks.
    std::vector<ObjectRef> refs(order.begin(), order.end());

    // Going down: flags first for the whole subtree, so disabled callbacks see it inactive.
    std::vector<SceneObject*> fallen;
    for (SceneObject* o : order) {
        const bool want = o->activeSelf_ && parentActive(*o);
        if (!want && o->activeInHierarchy_) {
            o->activeInHierarchy_ = false;
            fallen.push_back(o);
        }
    }
    for (SceneObject* o : fallen) {
        if (!ObjectRef(o)) continue;
        engine_.routines().stopAllOn(*o);
        // Indexed, with the size read again each turn, because onDisable may add a component and
        // reallocate the vector.
        for (std::size_t i = 0; i < o->components_.size(); ++i) bringDown(*o->components_[i]);
    }

    // Going up: parents before children, re-checked as we go since callbacks may change the tree.
    for (const ObjectRef& ref : refs) {
        SceneObject* o = ref.get();
        if (!o || o->activeInHierarchy_) continue;
        if (!(o->activeSelf_ && parentActive(*o))) continue;
        o->activeInHierarchy_ = true;
        // Stops early when a callback deactivates this object, so the remaining components are not
        // enabled on an inactive object.
        for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) bringUp(*o->components_[i]);
    }
}

void Scene::componentAdded(Component& c) {
    // typeid on a reference yields the most derived type, so this needs a fully constructed
    // component.
    if (!c.typeInfo_) c.typeInfo_ = Registry::instance().find(typeid(c));
    if (c.object_->activeInHierarchy_) bringUp(c);
}

void Scene::componentFlagChanged(Component& c) {
    // Nothing to do yet: when the object activates later, bringUp checks the component's state
    // then.
    if (!c.object_->activeInHierarchy_) return;
    if (c.enabled_)
        bringUp(c);
    else
        bringDown(c);
}

// Moves a component towards live as far as its state allows. onCreate runs once, at the first
// activation of its object, even if the component is disabled; onEnable runs at each change to
// live.
void Scene::bringUp(Component& c) {
    Ref<Component> ref(&c);
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        if (!ref) return;
    }
    // The live_ test keeps onEnable from running twice when nested activation walks reach the same
    // component.
    if (c.live_ || !c.isActiveAndEnabled()) return;
    c.live_ = true;
    c.onEnable();
    // onEnable may have disabled the component again; bringDown has then run, and listing it now
    // would step a disabled component.
    if (!ref || !c.live_) return;
    // A component that has started goes straight back to its lists. Otherwise startQueued_
    // prevents a second queue entry when it is switched off and on before its start.
    if (c.started_)
        list(c);
    else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(ref);
    }
}

void Scene::bringDown(Component& c) {
    if (!c.live_ || c.isActiveAndEnabled()) return;
    // Cleared before onDisable so that a component re-enabled inside that callback passes through
    // bringUp normally.
    c.live_ = false;
    unlist(c);
    c.onDisable();
}

void Scene::runStarts() {
    // Starts may activate more objects; those start in this same pass.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapping leaves the member queue empty for new arrivals, so callbacks never grow the
        // vector being walked.
        batch.swap(startQueue_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared even when the start is skipped, so a component disabled in the meantime can
            // queue again when next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->live_) continue;
            // Set before onStart, so switching off and on inside it leads to the lists and not to
            // a second start.
            c->started_ = true;
            c->onStart();
            if (ref && c->live_) list(*c);
        }
    }
}

// ---- step lists ----

void Scene::add(StepList& l, Component& c, std::int32_t& slot) {
    // A slot is the component's index in items, negative when unlisted; a repeated add therefore
    // leaves one entry.
    if (slot >= 0) return;
    slot = static_cast<std::int32_t>(l.items.size());
    l.items.push_back(&c);
}

void Scene::remove(StepList& l, std::int32_t& slot) {
    if (slot < 0) return;
    // Erasing would shift later entries, which would make their stored slots wrong and upset a
    // pass in progress.
    l.items[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
    ++l.holes;
}

void Scene::compact(StepList& l, std::int32_t Component::*slot) {
    // Closes gaps in order and rewrites the slots: [A, null, B, null, C] becomes A at 0, B at 1, C
    // at 2. The write index never overtakes the read position, so one vector is enough.
    if (l.holes == 0) return;
    std::size_t w = 0;
    for (Component* c : l.items) {
        if (!c) continue;
        c->*slot = static_cast<std::int32_t>(w);
        l.items[w++] = c;
    }
    l.items.resize(w);
    l.holes = 0;
}

void Scene::list(Component& c) {
    if (c.wantsPhysics_) add(physics_, c, c.physicsSlot_);
    if (c.wantsFrame_) add(frame_, c, c.frameSlot_);
    if (c.wantsLateFrame_) add(late_, c, c.lateSlot_);
}

void Scene::unlist(Component& c) {
    remove(physics_, c.physicsSlot_);
    remove(frame_, c.frameSlot_);
    remove(late_, c.lateSlot_);
}

// One pass over a step list, walked by index: entries added during the pass wait for the next
// one, entries removed leave holes that are skipped, and a component whose base hook ran (it
// does not use that step) leaves the list. The holes are closed after the pass.
void Scene::runSteps(StepList& l, void (Component::*step)(), bool Component::*wants, std::int32_t Component::*slot) {
    const std::size_t n = l.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = l.items[i];
        if (!c) continue;
        (c->*step)();
        // Harmless if the step already unlisted the component, because its slot is then -1.
        if (!(c->*wants)) remove(l, c->*slot);
    }
    compact(l, slot);
}

void Scene::runPhysicsSteps() { runSteps(physics_, &Component::onPhysics, &Component::wantsPhysics_, &Component::physicsSlot_); }
void Scene::runFrameSteps() { runSteps(frame_, &Component::onFrame, &Component::wantsFrame_, &Component::frameSlot_); }
void Scene::runLateFrameSteps() { runSteps(late_, &Component::onLateFrame, &Component::wantsLateFrame_, &Component::lateSlot_); }

// ---- destruction ----

void Scene::destroy(SceneObject& object, double delay) {
    if (delay > 0.0) {
        ObjectRef ref(&object);
        // Captures a handle, since the object may be gone when the delay ends. The inner call has
        // no delay and so joins the normal queue.
        engine_.scheduler().scheduleAction(engine_.time().time() + delay, object, [this, ref] {
            if (SceneObject* o = ref.get()) destroy(*o);
        });
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.push_back(ObjectRef(&object));
}

void Scene::destroy(Component& component, double delay) {
    if (delay > 0.0) {
        Ref<Component> ref(&component);
        engine_.scheduler().scheduleAction(engine_.time().time() + delay, component, [this, ref] {
            if (Component* c = ref.get()) destroy(*c);
        });
        return;
    }
    // Components have no pending flag. A duplicate request finds an empty handle once the first
    // has freed the component.
    destroyComponents_.push_back(Ref<Component>(&component));
}

void Scene::flushDestroys() {
    // Destroyed callbacks may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        // Components go before objects in each round, and requests made by callbacks land in the
        // emptied queues for the next round.
        comps.swap(destroyComponents_);
        for (const Ref<Component>& ref : comps)
            if (Component* c = ref.get()) destroyNow(*c);
        std::vector<ObjectRef> objs;
        objs.swap(destroyObjects_);
        for (const ObjectRef& ref : objs) {
            SceneObject* o = ref.get();
            if (!o) continue;  // went with a destroyed ancestor
            o->dying_ = true;
            // With dying_ set the whole subtree counts as inactive, so its onDisable calls all
            // come before the first onDestroy.
            refreshActivation(*o);
            if (ref) destroyNow(*o);
        }
    }
}

void Scene::destroyNow(Component& c) {
    SceneObject& o = *c.object_;
    Ref<Component> ref(&c);
    if (c.live_) {
        // Done directly because bringDown ignores a component that is still active and enabled, as
        // one destroyed on its own usually is.
        c.live_ = false;
        unlist(c);
        c.onDisable();
    }
    if (!ref) return;
    engine_.routines().stopAll(c);
    // A component that never reached onCreate gets no onDestroy, and the flag prevents a second
    // call.
    if (c.created_ && !c.destroyedCalled_) {
        c.destroyedCalled_ = true;
        c.onDestroy();
    }
    if (!ref) return;
    auto& list = o.components_;
    // Searched by address after the callbacks, since they may have changed the list. Erasing the
    // owner frees the component.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Expects the subtree to be deactivated already, as both callers do, so it sends no onDisable.
void Scene::destroyNow(SceneObject& object) {
    ObjectRef ref(&object);
    // Destroyed callbacks: this object first, then its descendants.
    std::vector<SceneObject*> order;
    collectPreOrder(object, order);
    std::vector<ObjectRef> refs(order.begin(), order.end());
    for (const ObjectRef& r : refs) {
        SceneObject* o = r.get();
        if (!o) continue;
        o->dying_ = true;
        engine_.routines().stopAllOn(*o);
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            unlist(c);
            if (c.created_ && !c.destroyedCalled_) {
                c.destroyedCalled_ = true;
                c.onDestroy();
            }
        }
    }
    if (!ref) return;
    // Unlinked before it is freed, so the tree no longer shows the object while its destructors
    // run.
    std::unique_ptr<SceneObject> owned = take(object);
    owned.reset();
}

// Hands ownership to the caller and clears the links. The result is null for an object that is not
// in the tree.
std::unique_ptr<SceneObject> Scene::take(SceneObject& object) {
    ++structureVersion_;
    std::unique_ptr<SceneObject> owned;
    auto pull = [&](auto& owners, auto& view) {
        auto it = std::find_if(owners.begin(), owners.end(), [&](const auto& p) { return p.get() == &object; });
        if (it == owners.end()) return;
        // Moved out first, because erasing a still-owning entry would destroy the object.
        owned = std::move(*it);
        owners.erase(it);
        view.erase(std::find(view.begin(), view.end(), &object));
    };
    if (object.parent_)
        pull(object.parent_->children_, object.parent_->childView_);
    else if (object.isRoot_)
        pull(roots_, rootView_);
    object.parent_ = nullptr;
    object.isRoot_ = false;
    return owned;
}

void Scene::reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays) {
    if (parent == &object || (parent && parent->isDescendantOf(&object))) {
        assert(!"setParent would make a cycle");
        return;
    }
    // A null parent counts as unchanged only for a real root; a detached object goes on and fails
    // at take.
    if (object.parent_ == parent && (parent || object.isRoot_)) return;
    // World placement must be read before take, while the old parent still contributes to it.
    const glm::vec3 pos = object.transform_.position();
    const glm::quat rot = object.transform_.rotation();
    const glm::vec3 scale = object.transform_.lossyScale();
    std::unique_ptr<SceneObject> owned = take(object);
    if (!owned) {
        assert(!"setParent on an object that is not in the tree");
        return;
    }
    if (parent) {
        object.parent_ = parent;
        parent->childView_.push_back(&object);
        parent->children_.push_back(std::move(owned));
    } else {
        object.isRoot_ = true;
        rootView_.push_back(&object);
        roots_.push_back(std::move(owned));
    }
    object.transform_.invalidate();
    if (worldPositionStays) {
        object.transform_.setPosition(pos);
        object.transform_.setRotation(rot);
        const glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: world scale 6 under a parent of scale 2 gives local
        // scale 3. The lower bound avoids dividing by zero.
        object.transform_.setLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    refreshActivation(object);
}

// ---- lookups ----

namespace {
template <class Pred>
SceneObject* findFirst(SceneObject* o, const Pred& pred, bool activeOnly) {
    // Inactivity passes down, so the whole branch can be skipped.
    if (activeOnly && !o->activeInHierarchy()) return nullptr;
    if (pred(*o)) return o;
    for (SceneObject* c : o->children())
        if (SceneObject* hit = findFirst(c, pred, activeOnly)) return hit;
    return nullptr;
}
template <class Pred>
void findAll(SceneObject* o, const Pred& pred, std::vector<SceneObject*>& out) {
    if (!o->activeInHierarchy()) return;
    if (pred(*o)) out.push_back(o);
    for (SceneObject* c : o->children()) findAll(c, pred, out);
}
std::size_t countTagged(const SceneObject* o, std::string_view tag) {
    if (!o->activeInHierarchy()) return 0;
    std::size_t n = o->tag() == tag ? 1 : 0;
    for (const SceneObject* c : o->children()) n += countTagged(c, tag);
    return n;
}
}  // namespace

SceneObject* Scene::findWithTag(std::string_view tag) const {
    auto pred = [&](const SceneObject& o) { return o.tag() == tag; };
    for (SceneObject* r : rootView_)
        if (SceneObject* hit = findFirst(r, pred, true)) return hit;
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto pred = [&](const SceneObject& o) { return o.tag() == tag; };
    for (SceneObject* r : rootView_) findAll(r, pred, out);
    return out;
}

std::size_t Scene::countWithTag(std::string_view tag) const {
    std::size_t n = 0;
    for (const SceneObject* r : rootView_) n += countTagged(r, tag);
    return n;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        SceneObject* o = findPath(nameOrPath.substr(1));
        // findPath also returns inactive objects, so they are filtered here.
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    auto pred = [&](const SceneObject& o) { return o.name() == nameOrPath; };
    for (SceneObject* r : rootView_)
        if (SceneObject* hit = findFirst(r, pred, true)) return hit;
    return nullptr;
}

SceneObject* Scene::findPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "Canvas/Panel" splits into the root name "Canvas" and the rest "Panel". If one root of that
    // name lacks the rest, the next one is tried.
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* r : rootView_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* hit = r->find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

Scene::StepListSizes Scene::stepListSizes() const {
    // Holes still occupy items until the next compact, so they are subtracted.
    return {physics_.items.size() - physics_.holes, frame_.items.size() - frame_.holes, late_.items.size() - late_.holes};
}

std::size_t Scene::objectCount() const {
    // countedVersion_ starts at the largest value, which forces a count on the first call.
    if (countedVersion_ == structureVersion_) return count_;
    std::size_t n = 0;
    std::vector<const SceneObject*> stack(rootView_.begin(), rootView_.end());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        ++n;
        for (const SceneObject* c : o->children()) stack.push_back(c);
    }
    countedVersion_ = structureVersion_;
    count_ = n;
    return n;
}

}  // namespace platform
