// The Bullet world: setup, teardown, pair filtering and record lookup.
#include "platform/physics/detail/bullet_world.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform::detail {

World::World() {
    // A box meeting the ground gets a whole face of contacts at once, not one corner per step
    // (which tips a box landing flat and lets it sink in before it settles).
    config.setPlaneConvexMultipointIterations();
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bounds of moving bodies are widened ahead of their motion, so a car or a runner moves
    // its broad-phase leaf every few steps instead of every step.
    broadphase.m_prediction = 0.5f;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    filter.ignored = &ignored;
}

World::~World() {
    while (!records.empty()) destroyRecord(records.back().get());
}

BodyRecord& World::add(std::unique_ptr<BodyRecord> record) {
    record->index = records.size();
    if (record->kind == RecordKind::Follower) ++followers;
    records.push_back(std::move(record));
    return *records.back();
}

void World::wakeTouching(const std::vector<const btCollisionObject*>& objects) {
    if (objects.empty() || unloading) return;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!a->hasContactResponse() || !b->hasContactResponse()) continue;  // a trigger holds nothing up
        const bool touchesA = std::find(objects.begin(), objects.end(), a) != objects.end();
        const bool touchesB = std::find(objects.begin(), objects.end(), b) != objects.end();
        if (touchesA && !b->isStaticOrKinematicObject()) b->activate();
        if (touchesB && !a->isStaticOrKinematicObject()) a->activate();
    }
}

void World::destroyRecord(BodyRecord* r) {
    if (!r || r->index >= records.size() || records[r->index].get() != r) return;
    if (r->body) {
        wakeTouching({r->body.get()});
        world.removeRigidBody(r->body.get());
    }
    if (r->vehicle) {
        vehicles.erase(std::remove(vehicles.begin(), vehicles.end(), r), vehicles.end());
        wheelsDirty = true;
    }
    if (r->kind == RecordKind::Follower) --followers;
    const std::size_t i = r->index;
    records[i] = std::move(records.back());
    records[i]->index = i;
    records.pop_back();  // frees r (or, when it was last, moves nothing)
}

void World::setThreads(int threads) {
    pool = threads > 1 ? std::make_unique<WorkerPool>(threads) : nullptr;
    dispatcher.setPool(pool.get());
    world.setPool(pool.get());
}

PairState& Touching::add(std::uint64_t key, bool& fresh) {
    const auto next = static_cast<std::uint32_t>(list.size());
    const std::uint32_t place = at.insert(key, next);
    fresh = place == next;
    if (fresh) list.push_back(PairState{key, {}, {}, false});
    return list[place];
}

void Touching::clear() {
    list.clear();
    at.clear();
}

void Touching::swap(Touching& other) noexcept {
    list.swap(other.list);
    at.swap(other.at);
}

std::shared_ptr<btCollisionShape> ShapeCache::find(const Key& key) const {
    auto it = shapes_.find(key);
    return it == shapes_.end() ? nullptr : it->second.lock();
}

void ShapeCache::keep(const Key& key, const std::shared_ptr<btCollisionShape>& shape) {
    // Forget shapes nobody holds any more before adding, so the map stays as small as the world.
    if (shapes_.size() > 64)
        for (auto it = shapes_.begin(); it != shapes_.end();) it = it->second.expired() ? shapes_.erase(it) : std::next(it);
    shapes_[key] = shape;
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
