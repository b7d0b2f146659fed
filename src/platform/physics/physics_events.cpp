// PhysicsSystem's events: touching pairs read from Bullet's contact manifolds
// after each step, turned into trigger enter / stay / exit and collision enter,
// and delivered to every component of the objects involved.
#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_world.h"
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

btVector3 velocityAt(const btCollisionObject* o, const btVector3& point) {
    const auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
    if (!r || r->kind != RecordKind::Body || !r->body) return {0, 0, 0};
    const btVector3 rel = point - r->body->getCenterOfMassPosition();
    if (r->dynamic) return r->preLinear + r->preAngular.cross(rel);
    return r->body->getLinearVelocity() + r->body->getAngularVelocity().cross(rel);
}

}  // namespace

void PhysicsSystem::deliverEvents() {
    World& w = *world_;
    w.scratch.clear();
    std::vector<CollisionEvent> collisions;
    const int manifolds = w.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const auto* r0 = static_cast<const BodyRecord*>(o0->getUserPointer());
        const auto* r1 = static_cast<const BodyRecord*>(o1->getUserPointer());
        if (!r0 || !r1) continue;
        const bool trigger = r0->trigger || r1->trigger;
        const bool single = r0->children.size() <= 1 && r1->children.size() <= 1;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > (trigger ? 0.0f : kTouchSlop)) continue;
            Collider* c0 = w.colliderOf(o0, pt.m_index0);
            Collider* c1 = w.colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const std::uint64_t key = pairKey(c0->slotIndex(), c1->slotIndex());
            auto [it, fresh] = w.scratch.try_emplace(key);
            if (fresh) {
                it->second = PairState{c0, c1, trigger};
                if (!trigger && !w.pairs.count(key)) {
                    const btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                    collisions.push_back({c0, c1, toGlm(p), toGlm(pt.m_normalWorldOnB),
                                          toGlm(velocityAt(o0, pt.getPositionWorldOnA()) - velocityAt(o1, p))});
                }
            }
            if (single) break;
        }
    }
    std::vector<TriggerEvent> triggers;
    for (auto& [key, s] : w.scratch)
        if (s.trigger) triggers.push_back({s.a, s.b, w.pairs.count(key) ? TriggerPhase::Stay : TriggerPhase::Enter});
    for (auto& [key, s] : w.pairs)
        if (s.trigger && !w.scratch.count(key)) triggers.push_back({s.a, s.b, TriggerPhase::Exit});
    std::swap(w.pairs, w.scratch);
    // Heard in the order the colliders joined the world, not the pair table's hash order.
    std::sort(triggers.begin(), triggers.end(), [&w](const TriggerEvent& x, const TriggerEvent& y) {
        const auto order = [&w](const TriggerEvent& e) {
            const std::uint64_t a = w.serialOf(e.a.get()), b = w.serialOf(e.b.get());
            return std::make_tuple(std::min(a, b), std::max(a, b), static_cast<int>(e.phase));
        };
        return order(x) < order(y);
    });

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
    std::vector<Ref<Collider>> others;
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        const PairState& s = it->second;
        if (s.a == &c || s.b == &c) {
            if (s.trigger) others.push_back(s.a == &c ? s.b : s.a);
            it = w.pairs.erase(it);
        } else {
            ++it;
        }
    }
    if (unloading_) return;
    // Leaving the world inside a trigger is leaving the trigger: both sides hear it.
    const Ref<Collider> self(&c);
    for (const Ref<Collider>& other : others) {
        if (Collider* o = other.get()) sendTrigger(*o, self, TriggerPhase::Exit);
        if (self && other) sendTrigger(c, other, TriggerPhase::Exit);
    }
}

}  // namespace platform
