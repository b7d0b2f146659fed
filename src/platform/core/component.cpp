// Component: enabled flag, scheduled calls, routines and the opt-out step hooks.
#include "platform/core/component.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"

namespace platform {

// Connects a component to its scene, the scheduler and the routine runner, and resolves operations
// called by name. A named call looks the name up in the type's operation table, coerces the
// argument to what that operation takes, then schedules or calls it. Scheduling and routines reach
// the engine through object_, so they need an attached component; the enabled flag can be set
// without one.
Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

void Component::setEnabled(bool on) {
    // Setting the same value again ends here, so the scene is told only of real changes.
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) object_->scene().componentFlagChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

// The base step hooks: reaching one means the type does not use it.
void Component::onPhysics() { wantsPhysics_ = false; }
void Component::onFrame() { wantsFrame_ = false; }
void Component::onLateFrame() { wantsLateFrame_ = false; }
// deliverAnimatorMove() sets the flag to true before each call, so an override that does not call
// this base body leaves it true and keeps the root motion.
void Component::onAnimatorMove() { takesRootMotion_ = false; }

namespace {
std::string typeLabel(const Component& c) { return c.typeInfo() ? c.typeInfo()->name : std::string("(unregistered type)"); }
}  // namespace

void Component::invoke(std::string_view operation, double delay, OpArg argument) {
    const Operation* op = findOperation(typeInfo_, operation, argument);
    if (!op) {
        diag::error("schedule", typeLabel(*this) + " on '" + object_->path() + "' has no operation '" + std::string(operation) + "'");
        return;
    }
    OpArg arg;
    if (!coerceArg(op->arg, argument, arg)) {
        diag::error("schedule", "operation '" + op->name + "' takes " + std::string(argKindName(op->arg)));
        return;
    }
    Engine& e = scene().engine();
    // The due time is absolute game time, and a negative delay counts as zero: at time 10, a delay
    // of 2.5 gives 12.5 and a delay of -1 gives 10.
    e.scheduler().schedule(e.time().time() + (delay > 0.0 ? delay : 0.0), *this, *op, std::move(arg));
}

void Component::startRoutine(Routine routine, std::string_view name) {
    if (!object_->activeInHierarchy()) {
        diag::warn("routine", "cannot start routine '" + std::string(name) + "' on inactive object '" + object_->path() + "'");
        return;
    }
    scene().engine().routines().start(*this, std::move(routine), name);
}

void Component::startRoutine(std::string_view operation) {
    const Operation* op = findOperation(typeInfo_, operation);
    // A plain operation is refused even when its name matches.
    if (!op || !op->isRoutine) {
        diag::error("routine", typeLabel(*this) + " has no routine '" + std::string(operation) + "'");
        return;
    }
    callOperation(*op, *this, {});
}

Component* firstAnswering(SceneObject& object, std::string_view name, const Component* except) {
    for (const auto& c : object.components())
        if (c.get() != except && findOperation(c->typeInfo(), name)) return c.get();
    return nullptr;
}

bool callFirstAnswering(SceneObject& object, std::string_view name, const OpArg& arg, const Component* except) {
    Component* c = firstAnswering(object, name, except);
    if (!c) return false;
    // The search above went by name alone; this lookup also takes the argument into account.
    const Operation* op = findOperation(c->typeInfo(), name, arg);
    OpArg coerced;
    // An argument that does not fit ends the call with false; later components with the same
    // operation are not tried.
    if (!coerceArg(op->arg, arg, coerced)) {
        diag::error("call", "operation '" + op->name + "' takes " + std::string(argKindName(op->arg)));
        return false;
    }
    callOperation(*op, *c, coerced);
    return true;
}

void Component::stopRoutine(std::string_view name) { scene().engine().routines().stop(*this, name); }
void Component::stopAllRoutines() { scene().engine().routines().stopAll(*this); }

}  // namespace platform
