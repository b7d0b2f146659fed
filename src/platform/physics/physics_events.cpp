// PhysicsSystem's events: touching pairs read from Bullet's contact manifolds
// after each step, turned into trigger enter / stay / exit and collision enter,
// and delivered to every component of the objects involved.
#include <cstdint>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/worker_pool.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace detail;

namespace {

constexpr float kTouchSlop = 0.01f;  // a solid contact this close counts as touching

enum class TriggerPhase { Enter, Stay, Exit };

struct TriggerEvent {
    Ref<Collider> a, b;
    TriggerPhase phase;
};

struct CollisionEvent {
    Ref<Collider> a, b;
    glm::vec3 point;
    glm::vec3 normalOnB;     // Bullet's normal: points from b towards a
    glm::vec3 velocityAtoB;  // a's velocity relative to b at the point
};

// The objects told about a collider's events: its own and its body's.
template <class F>
void forEachTarget(Collider& c, F&& f) {
    SceneObject& own = c.object();
    if (own.activeInHierarchy()) f(own);
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &own && rb->object().activeInHierarchy()) f(rb->object());
}

template <class F>
void forEachComponent(SceneObject& o, F&& f) {
    std::vector<Ref<Component>> comps;
    comps.reserve(o.components().size());
    for (const auto& c : o.components()) comps.emplace_back(c.get());
    for (const Ref<Component>& ref : comps)
        if (Component* c = ref.get()) f(*c);
}

void sendTrigger(Collider& self, const Ref<Collider>& other, TriggerPhase phase) {
    forEachTarget(self, [&](SceneObject& o) {
        forEachComponent(o, [&](Component& c) {
            Collider* x = other.get();
            if (!x) return;
            switch (phase) {
                case TriggerPhase::Enter: c.onTriggerEnter(*x); break;
                case TriggerPhase::Stay: c.onTriggerStay(*x); break;
                case TriggerPhase::Exit: c.onTriggerExit(*x); break;
            }
        });
    });
}

void sendCollision(Collider& self, const Ref<Collider>& other, glm::vec3 point, glm::vec3 normal, glm::vec3 relVel) {
    forEachTarget(self, [&](SceneObject& o) {
        forEachComponent(o, [&](Component& c) {
            Collider* x = other.get();
            if (!x) return;
            Collision col;
            col.other = x;
            col.otherObject = &x->object();
            col.point = point;
            col.normal = normal;
            col.relativeVelocity = relVel;
            c.onCollisionEnter(col);
        });
    });
}

// A body's velocity at a point before this step (a body asleep when it began stood still).
btVector3 velocityAt(const btCollisionObject* o, const btVector3& point, std::uint64_t step) {
    const auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
    if (!r || r->kind != RecordKind::Body || !r->body) return {0, 0, 0};
    const btVector3 rel = point - r->body->getCenterOfMassPosition();
    if (r->dynamic) return r->preStep == step ? r->preLinear + r->preAngular.cross(rel) : btVector3(0, 0, 0);
    return r->body->getLinearVelocity() + r->body->getAngularVelocity().cross(rel);
}

constexpr int kManifoldsPerSlice = 128;

// The contacts of manifold i close enough to touch, each as the collider pair it joins. A pair
// of single colliders needs only its first; compound bodies may touch with several colliders.
void findTouches(const World& w, int i, std::vector<Touch>& found) {
    const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) return;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const auto* r0 = static_cast<const BodyRecord*>(o0->getUserPointer());
    const auto* r1 = static_cast<const BodyRecord*>(o1->getUserPointer());
    if (!r0 || !r1) return;
    const bool trigger = r0->trigger || r1->trigger;
    const bool single = r0->children.size() <= 1 && r1->children.size() <= 1;
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > (trigger ? 0.0f : kTouchSlop)) continue;
        Collider* c0 = w.colliderOf(o0, pt.m_index0);
        Collider* c1 = w.colliderOf(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        found.push_back({pairKey(c0->slotIndex(), c1->slotIndex()), c0, c1, i, j, trigger});
        if (single) return;
    }
}

}  // namespace

void PhysicsSystem::deliverEvents(bool stepped) {
    World& w = *world_;
    std::vector<TriggerEvent> triggers;
    if (!stepped) {
        // The world stood still: every pair still touches, nothing new began.
        for (const PairState& s : w.pairs.list)
            if (s.trigger) triggers.push_back({s.a, s.b, TriggerPhase::Stay});
        for (const TriggerEvent& e : triggers) {
            if (Collider* a = e.a.get()) sendTrigger(*a, e.b, e.phase);
            if (Collider* b = e.b.get()) sendTrigger(*b, e.a, e.phase);
        }
        return;
    }
    const std::uint64_t step = steps_ - 1;  // the step just taken
    const int manifolds = w.dispatcher.getNumManifolds();
    // The touching contacts of every manifold, on the pool (each manifold read on its own,
    // the finds kept per slice in manifold order) ...
    const int slices = WorkerPool::sliceCount(manifolds, kManifoldsPerSlice);
    if (w.touches.size() < static_cast<std::size_t>(slices)) w.touches.resize(static_cast<std::size_t>(slices));
    WorkerPool::forEachSlice(w.pool.get(), manifolds, kManifoldsPerSlice, [&](int first, int last, int) {
        std::vector<Touch>& found = w.touches[static_cast<std::size_t>(first / kManifoldsPerSlice)];
        found.clear();
        for (int i = first; i < last; ++i) findTouches(w, i, found);
    });
    // ... then into the touching pairs in that order; a solid pair that did not touch after the
    // last step is a collision.
    w.scratch.clear();
    std::vector<CollisionEvent> collisions;
    for (int slice = 0; slice < slices; ++slice) {
        for (const Touch& t : w.touches[static_cast<std::size_t>(slice)]) {
            bool fresh = false;
            PairState& state = w.scratch.add(t.key, fresh);
            if (!fresh) continue;
            state.a = t.a;
            state.b = t.b;
            state.trigger = t.trigger;
            if (t.trigger || w.pairs.has(t.key)) continue;
            const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(t.manifold);
            const btManifoldPoint& pt = m->getContactPoint(t.point);
            const btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            collisions.push_back({t.a, t.b, toGlm(p), toGlm(pt.m_normalWorldOnB),
                                  toGlm(velocityAt(m->getBody0(), pt.getPositionWorldOnA(), step) - velocityAt(m->getBody1(), p, step))});
        }
    }
    for (const PairState& s : w.scratch.list)
        if (s.trigger) triggers.push_back({s.a, s.b, w.pairs.has(s.key) ? TriggerPhase::Stay : TriggerPhase::Enter});
    for (const PairState& s : w.pairs.list)
        if (s.trigger && !w.scratch.has(s.key)) triggers.push_back({s.a, s.b, TriggerPhase::Exit});
    w.pairs.swap(w.scratch);

    for (const TriggerEvent& e : triggers) {
        if (Collider* a = e.a.get()) sendTrigger(*a, e.b, e.phase);
        if (Collider* b = e.b.get()) sendTrigger(*b, e.a, e.phase);
    }
    for (const CollisionEvent& e : collisions) {
        // Each side hears the normal pointing at itself and its own velocity relative to the other.
        if (Collider* a = e.a.get()) sendCollision(*a, e.b, e.point, e.normalOnB, e.velocityAtoB);
        if (Collider* b = e.b.get()) sendCollision(*b, e.a, e.point, -e.normalOnB, -e.velocityAtoB);
    }
}

void PhysicsSystem::dropPairsOf(Collider& c) {
    World& w = *world_;
    if (unloading_) {  // everything goes and nothing is told
        w.pairs.clear();
        return;
    }
    std::vector<Ref<Collider>> others;
    w.pairs.dropIf([&](const PairState& s) {
        if (s.a != &c && s.b != &c) return false;
        if (s.trigger) others.push_back(s.a == &c ? s.b : s.a);
        return true;
    });
    // Leaving the world inside a trigger is leaving the trigger: both sides hear it.
    const Ref<Collider> self(&c);
    for (const Ref<Collider>& other : others) {
        if (Collider* o = other.get()) sendTrigger(*o, self, TriggerPhase::Exit);
        if (self && other) sendTrigger(c, other, TriggerPhase::Exit);
    }
}

}  // namespace platform
