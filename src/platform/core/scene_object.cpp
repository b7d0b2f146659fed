// SceneObject: hierarchy, activation and component ownership.
#include "platform/core/scene_object.h"

#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {

// Implements a tree node that leaves ownership moves and activation to its Scene, which runs the
// resulting callbacks. Path lookups and ancestor checks follow the links directly and ignore
// whether objects are active.
SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components; the scene already ran their callbacks.
    children_.clear();
    childView_.clear();
    components_.clear();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Stored first because refreshActivation reads it. Under an inactive ancestor, setting it to
    // true starts nothing yet.
    activeSelf_ = active;
    scene_->engine().traceActivation(*this, active);
    scene_->refreshActivation(*this);
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) { scene_->reparent(*this, parent, worldPositionStays); }

// Starts at the parent, so an object is not its own descendant.
bool SceneObject::isDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // "Panel/Button" leaves "Button"; a last part without a slash leaves an empty path, which
        // ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->childView_)
            if (c->name_ == part) {
                next = c;
                // The first child with the name wins; later siblings of the same name are not
                // tried.
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    std::string p = "/" + name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    assert(component && "addComponent with a null component");
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // Needs the owner link set above, since onCreate and onEnable may run inside this call.
    scene_->componentAdded(c);
    return c;
}

}  // namespace platform
