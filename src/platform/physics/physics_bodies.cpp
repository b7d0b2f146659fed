// PhysicsSystem: which collider goes where (static, a body's compound, a trigger
// riding on a body) and building the Bullet objects for them.
#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/body_settings.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/wheel_collider.h"

namespace platform {

using namespace detail;

namespace {

// A collider's pose relative to a body object (unscaled body frame).
btTransform relativePose(const Transform& body, const Transform& part) {
    // The world offset is turned back by the body's inverse rotation and scale takes no part. With
    // the body at (1,0,0) turned 90 degrees about y and the part at (1,0,2), the result is
    // (-2,0,0).
    const glm::quat inv = glm::inverse(body.rotation());
    return toBt(inv * (part.position() - body.position()), inv * part.rotation());
}

// The origin test uses squared length, so 1e-10 means an offset below 1e-5. The inner abs is there
// because q and -q are the same rotation, so w may be near 1 or -1 when nothing is turned.
bool nearlyIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-10f && std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// Mass 0 makes Bullet treat the body as immovable by forces. The user pointer leads callbacks and
// contact events from the Bullet object back to its record, so the record must stay at the same
// address for as long as the body exists.
std::unique_ptr<btRigidBody> makeFixedBody(btCollisionShape* shape, BodyRecord* rec, bool kinematic, bool trigger) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape, btVector3(0, 0, 0));
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(rec);
    int flags = body->getCollisionFlags();
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    if (kinematic) body->setActivationState(DISABLE_DEACTIVATION);
    return body;
}

}  // namespace

namespace detail {
// buildBody calls this after adding the body to the world. Gravity and rotation freezes matter
// just for dynamic bodies, while damping and continuous detection are set for kinematic ones too.
void applyBodySettings(BodyRecord& r, const Rigidbody& rb) {
    btRigidBody* b = r.body.get();
    if (!b) return;
    b->setDamping(dampingFromDrag(rb.drag()), dampingFromDrag(rb.angularDrag()));
    if (r.dynamic) {
        b->setGravity(rb.useGravity() ? r.gravity : btVector3(0, 0, 0));
        // A factor of 0 cancels turning impulses about that axis. buildBody multiplies the
        // carried-over spin by the same factor, so a newly frozen axis does not keep its old
        // rotation.
        b->setAngularFactor(btVector3(rb.freezeRotationX() ? 0.0f : 1.0f, rb.freezeRotationY() ? 0.0f : 1.0f,
                                      rb.freezeRotationZ() ? 0.0f : 1.0f));
        const SleepSettings& sleep = r.world->world.sleep();
        b->setSleepingThresholds(sleep.linear, sleep.angular);
        // A car never sleeps (its wheels must keep reading the ground); other bodies as asked.
        const bool awakeAlways = !rb.canSleep() || r.vehicle;
        // Bullet's plain setActivationState refuses to leave DISABLE_DEACTIVATION, so the change
        // has to be forced. The second branch acts just on bodies in that state, which lets a
        // sleeping body stay asleep when its settings change.
        if (awakeAlways)
            b->forceActivationState(DISABLE_DEACTIVATION);
        else if (b->getActivationState() == DISABLE_DEACTIVATION)
            b->forceActivationState(ACTIVE_TAG);
    }
    // Continuous detection scales with the thinnest side of the shape's bounds: extents of 1 x 0.2
    // x 2 give a motion threshold of 0.1 and a swept radius of 0.08, small enough to fit inside
    // the shape. The 0.01 floor keeps flat or empty shapes from producing a zero threshold, which
    // Bullet reads as off.
    if (rb.collisionDetection() != CollisionDetection::Discrete && r.body->getCollisionShape()) {
        btVector3 lo, hi;
        b->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        const float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
        b->setCcdMotionThreshold(0.5f * smallest);
        b->setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        b->setCcdMotionThreshold(0.0f);
        b->setCcdSweptSphereRadius(0.0f);
    }
}
}  // namespace detail

// ---- registration ----

void PhysicsSystem::addCollider(Collider& c) {
    // Nothing is built here. The collider is only marked, and the next sync decides whether it
    // stands alone, rides on a body or becomes part of one.
    world_->colliders.insert(&c);
    world_->dirtyColliders.insert(&c);
}

void PhysicsSystem::noteMoveTarget() { world_->movesPending = true; }

void PhysicsSystem::removeCollider(Collider& c) {
    World& w = *world_;
    // The collider leaves the sets before dropPairsOf sends exit events, so a colliderChanged call
    // from one of those handlers finds it unregistered and does not mark it again.
    if (!w.colliders.erase(&c)) return;
    w.dirtyColliders.erase(&c);
    dropPairsOf(c);
    if (BodyRecord* r = c.record()) {
        if (r->kind == RecordKind::Body) {
            // The slot is emptied, not erased, because the other children hold their index in this
            // list. The body is marked so that the next sync rebuilds it without the collider.
            for (Collider*& child : r->children)
                if (child == &c) child = nullptr;
            w.dirtyBodies.insert(r->rigidbody);
        } else {
            w.destroyRecord(r);
        }
    }
    c.setRecord(nullptr, -1);
}

void PhysicsSystem::colliderChanged(Collider& c) {
    if (world_->colliders.count(&c)) world_->dirtyColliders.insert(&c);
}

// Registered colliders below the object may already stand in the world as static ones. Marking
// them makes sync take them out and either build them into this body or, for triggers, let them
// ride on it.
void PhysicsSystem::addRigidbody(Rigidbody& rb) {
    World& w = *world_;
    w.rigidbodies.insert(&rb);
    w.dirtyBodies.insert(&rb);
    w.movesPending = true;  // a move asked for before it was enabled
    for (Collider* c : rb.object().getComponentsInChildren<Collider>(false))
        if (w.colliders.count(c)) w.dirtyColliders.insert(c);
    w.wheelsDirty = true;
}

void PhysicsSystem::removeRigidbody(Rigidbody& rb) {
    World& w = *world_;
    if (!w.rigidbodies.erase(&rb)) return;
    w.dirtyBodies.erase(&rb);
    if (BodyRecord* r = rb.record()) {
        // The children outlive the record, so their links are cleared before it is destroyed.
        // Marked dirty, they are placed again by the next sync, as static colliders if no other
        // registered body claims them.
        for (Collider* c : r->children)
            if (c) {
                c->setRecord(nullptr, -1);
                w.dirtyColliders.insert(c);
            }
        if (r->vehicle)
            for (WheelCollider* wheel : r->vehicle->wheels) wheel->attachVehicle(nullptr, -1);
        w.destroyRecord(r);
    }
    // Triggers riding on this body have records of their own that still point to it. They are
    // marked so that sync replaces them.
    for (const auto& rec : w.records)
        if (rec->kind == RecordKind::Follower && rec->rigidbody == &rb) w.dirtyColliders.insert(rec->collider);
    rb.setRecord(nullptr);
    w.wheelsDirty = true;
}

void PhysicsSystem::rigidbodyChanged(Rigidbody& rb) {
    if (world_->rigidbodies.count(&rb)) world_->dirtyBodies.insert(&rb);
}

void PhysicsSystem::addWheel(WheelCollider& wheel) {
    world_->wheels.push_back(&wheel);
    world_->wheelsDirty = true;
}

void PhysicsSystem::removeWheel(WheelCollider& wheel) {
    auto& v = world_->wheels;
    v.erase(std::remove(v.begin(), v.end(), &wheel), v.end());
    wheel.attachVehicle(nullptr, -1);
    world_->wheelsDirty = true;
}

// Static colliders and riding triggers have records as well, so the count is not limited to
// rigidbodies.
std::size_t PhysicsSystem::bodyCount() const { return world_->records.size(); }

// ---- building ----

namespace {

// A rider makes the collider a kinematic trigger that follows the body, whereas null makes it a
// static one. If no shape comes back, the unfinished record is dropped and the collider stays
// without one until it is marked dirty again.
void placeFixed(World& w, Collider& c, Rigidbody* rider) {
    auto rec = std::make_unique<BodyRecord>();
    rec->kind = rider ? RecordKind::Follower : RecordKind::Static;
    rec->collider = &c;
    rec->rigidbody = rider;
    rec->world = &w;
    rec->trigger = c.isTrigger() || rider != nullptr;
    rec->layer = c.layer();
    const Transform& t = c.transform();
    rec->builtScale = t.lossyScale();
    rec->shapes.push_back(buildShape(c.shapeDesc(), rec->builtScale, w.shapes));
    ShapeHolder& sh = rec->shapes.back();
    if (!sh.shape) return;  // nothing to collide with yet (an empty mesh)
    rec->body = makeFixedBody(sh.shape.get(), rec.get(), rider != nullptr, rec->trigger);
    rec->body->setWorldTransform(toBt(t.position(), t.rotation()) * sh.offset);
    rec->body->setInterpolationWorldTransform(rec->body->getWorldTransform());
    rec->seenVersion = t.version();
    rec->builtRevision = c.revision();
    w.world.addRigidBody(rec->body.get());
    c.setRecord(rec.get(), 0);
    // Moving the unique_ptr hands over ownership but leaves the record where it is, so the raw
    // pointers given to the collider and to Bullet stay valid.
    w.add(std::move(rec));
}

// A body is rebuilt from scratch whenever it is dirty. Velocity and sleep are read from the old
// Bullet body before its record goes, so motion survives a rebuild; the pending velocities count
// only when there was no body yet.
void buildBody(World& w, Rigidbody& rb) {
    btVector3 linear = toBt(rb.pendingVelocity()), angular = toBt(rb.pendingAngularVelocity());
    bool sleeping = false;
    if (BodyRecord* old = rb.record()) {
        if (old->body) {
            linear = old->body->getLinearVelocity();
            angular = old->body->getAngularVelocity();
            sleeping = old->body->getActivationState() == ISLAND_SLEEPING;
        }
        if (old->vehicle)
            for (WheelCollider* wheel : old->vehicle->wheels) wheel->attachVehicle(nullptr, -1);
        w.destroyRecord(old);
        rb.setRecord(nullptr);
        w.wheelsDirty = true;
    }
    auto rec = std::make_unique<BodyRecord>();
    rec->kind = RecordKind::Body;
    rec->rigidbody = &rb;
    rec->world = &w;
    rec->dynamic = !rb.isKinematic();
    rec->layer = rb.object().layer();
    rec->gravity = w.world.getGravity();

    const Transform& bt = rb.transform();
    std::vector<btTransform> locals;
    for (Collider* c : rb.object().getComponentsInChildren<Collider>(false)) {
        // Triggers are left out because sync gives them records of their own, and colliders under
        // a nested rigidbody belong to that one.
        if (!w.colliders.count(c) || c->isTrigger() || c->attachedRigidbody() != &rb) continue;
        ShapeHolder sh = buildShape(c->shapeDesc(), c->transform().lossyScale(), w.shapes);
        if (!sh.shape) continue;
        // locals, children, childVersions and shapes grow together, so index i means the same
        // collider in each. Any test that skips a collider has to come before this point.
        locals.push_back(relativePose(bt, c->transform()) * sh.offset);
        rec->children.push_back(c);
        rec->childVersions.push_back(c->transform().version());
        rec->shapes.push_back(std::move(sh));
    }
    // Centre of mass: the volume-weighted middle of the shapes unless the body names one.
    glm::vec3 com(0.0f);
    if (rb.autoCenterOfMass()) {
        float total = 0.0f;
        for (std::size_t i = 0; i < locals.size(); ++i) {
            // Volumes 1 at x = 0 and 3 at x = 4 put the centre at 12 / 4 = 3. The floor keeps the
            // total above zero when shapes report no volume; with no shapes at all the centre
            // stays at the object's origin.
            const float v = std::max(rec->shapes[i].volume, 1e-6f);
            com += toGlm(locals[i].getOrigin()) * v;
            total += v;
        }
        if (total > 0) com /= total;
    } else {
        com = rb.storedCenterOfMass();
    }
    rec->com = com;
    // Bullet takes a body's origin as its centre of mass. Shapes are therefore shifted by -com
    // here, and the world position is shifted by the rotated com further down; the two must change
    // together.
    const btTransform toCom(btQuaternion::getIdentity(), toBt(-com));

    btCollisionShape* shape = nullptr;
    // A lone shape that ends up unmoved and unturned is used directly, which saves a compound. A
    // ball offset by (0,1,0) qualifies with automatic centring, since com cancels the offset; a
    // tilted box does not.
    if (locals.size() == 1 && nearlyIdentity(toCom * locals[0])) {
        shape = rec->shapes[0].shape.get();
    } else {
        rec->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(locals.size()));
        for (std::size_t i = 0; i < locals.size(); ++i) rec->compound->addChildShape(toCom * locals[i], rec->shapes[i].shape.get());
        shape = rec->compound.get();
    }
    const float mass = rec->dynamic ? rb.mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (rec->dynamic) {
        // An empty compound has no extent to derive inertia from, so a fixed share of the mass is
        // used: mass 5 gives 0.5 about each axis.
        if (locals.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    rec->body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rec->body;
    b.setUserPointer(rec.get());
    // With this flag Bullet's world leaves the body's gravity alone, so the value set by
    // applyBodySettings holds, including zero for bodies without gravity.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // With the same inertia about every axis (a cube, a ball) there is no gyroscopic torque.
    if (inertia.x() == inertia.y() && inertia.y() == inertia.z()) b.setFlags(b.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (!rec->dynamic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
    }
    b.setWorldTransform(toBt(bt.position() + bt.rotation() * com, bt.rotation()));
    b.setInterpolationWorldTransform(b.getWorldTransform());
    w.world.addRigidBody(&b);
    // The settings come first because the angular factor read below is set there. Sleep is
    // restored last, and Bullet ignores that request for a body whose settings keep it awake.
    applyBodySettings(*rec, rb);
    if (rec->dynamic) {
        b.setLinearVelocity(linear);
        b.setAngularVelocity(angular * b.getAngularFactor());
        if (sleeping) b.setActivationState(ISLAND_SLEEPING);
    }
    rec->seenVersion = bt.version();
    for (std::size_t i = 0; i < rec->children.size(); ++i) rec->children[i]->setRecord(rec.get(), static_cast<int>(i));
    rb.setRecord(rec.get());
    w.add(std::move(rec));
}

}  // namespace

// Colliders are handled first because they can mark bodies, then bodies, then vehicles, since
// rebuilding a body sets wheelsDirty. The early return keeps it cheap for the queries, which call
// it each time.
void PhysicsSystem::sync() {
    World& w = *world_;
    if (w.dirtyColliders.empty() && w.dirtyBodies.empty() && !w.wheelsDirty) return;
    for (Collider* c : w.dirtyColliders.take()) {
        if (!w.colliders.count(c)) continue;
        Rigidbody* rb = c->attachedRigidbody();
        // A rigidbody that is not registered counts as none, so its colliders are placed as static
        // ones.
        if (rb && !w.rigidbodies.count(rb)) rb = nullptr;
        if (BodyRecord* r = c->record()) {
            if (r->kind == RecordKind::Body) {
                // The body that held the collider is rebuilt even if the collider now belongs
                // elsewhere, or its old shape would stay behind in the compound.
                w.dirtyBodies.insert(r->rigidbody);
            } else {
                w.destroyRecord(r);
            }
            c->setRecord(nullptr, -1);
        }
        if (!rb)
            placeFixed(w, *c, nullptr);
        else if (c->isTrigger())
            placeFixed(w, *c, rb);
        else
            w.dirtyBodies.insert(rb);
    }
    for (Rigidbody* rb : w.dirtyBodies.take())
        if (w.rigidbodies.count(rb)) buildBody(w, *rb);
    if (w.wheelsDirty) rebuildVehicles();
}

}  // namespace platform
