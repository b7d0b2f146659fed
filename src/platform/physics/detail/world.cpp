// The Bullet world: setup, teardown, pair filtering and record lookup.
#include "platform/physics/detail/bullet_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform::detail {

World::World() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    filter.ignored = &ignored;
}

World::~World() {
    while (!records.empty()) destroyRecord(records.begin()->first);
}

void World::destroyRecord(std::uint64_t key) {
    auto it = records.find(key);
    if (it == records.end()) return;
    BodyRecord& r = *it->second;
    if (r.body) world.removeRigidBody(r.body.get());
    records.erase(it);
}

BodyRecord* World::bodyOf(Rigidbody* rb) {
    auto it = records.find(serialOf(rb));
    return it == records.end() ? nullptr : it->second.get();
}

Collider* World::colliderOf(const btCollisionObject* obj, int childIndex) const {
    const auto* r = static_cast<const BodyRecord*>(obj->getUserPointer());
    if (!r) return nullptr;
    if (r->kind != RecordKind::Body) return r->collider;
    if (r->children.size() == 1) return r->children[0];
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < r->children.size()) return r->children[static_cast<std::size_t>(childIndex)];
    for (Collider* c : r->children)
        if (c) return c;
    return nullptr;
}

namespace {
const BodyRecord* recordOf(const btBroadphaseProxy* p) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o ? static_cast<const BodyRecord*>(o->getUserPointer()) : nullptr;
}

template <class F>
void forEachCollider(const BodyRecord& r, F&& f) {
    if (r.kind == RecordKind::Body) {
        for (Collider* c : r.children)
            if (c) f(*c);
    } else if (r.collider) {
        f(*r.collider);
    }
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const BodyRecord* r0 = recordOf(p0);
    const BodyRecord* r1 = recordOf(p1);
    if (!r0 || !r1) {
        // Not one of ours (a query object): Bullet's own group test.
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
    if (r0 == r1) return false;
    if (r0->rigidbody && r0->rigidbody == r1->rigidbody) return false;  // parts of one body
    const bool trigger = r0->trigger || r1->trigger;
    if (!r0->dynamic && !r1->dynamic) {
        // Fixed and kinematic things never push each other; a trigger still notices a moving one.
        if (!trigger) return false;
        if (r0->kind == RecordKind::Static && r1->kind == RecordKind::Static) return false;
    }
    if (layerMasks && !(layerMasks[r0->layer & 31] & (1u << (r1->layer & 31)))) return false;
    if (ignored && !ignored->empty()) {
        bool any = false, allIgnored = true;
        forEachCollider(*r0, [&](const Collider& a) {
            forEachCollider(*r1, [&](const Collider& b) {
                any = true;
                if (!ignored->count(pairKey(a.slotIndex(), b.slotIndex()))) allIgnored = false;
            });
        });
        if (any && allIgnored) return false;
    }
    return true;
}

bool passesLayer(const BodyRecord* rec, std::uint32_t layerMask, bool ignoreTriggers) {
    if (!rec) return false;
    if (ignoreTriggers && rec->trigger) return false;
    if (rec->kind != RecordKind::Body) return (layerMask & (1u << (rec->layer & 31))) != 0;
    return true;  // compound bodies: checked per child collider on the hit
}

}  // namespace platform::detail
