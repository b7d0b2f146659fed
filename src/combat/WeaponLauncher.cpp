// WeaponLauncher: shots (interval, clip and reload, volley with spread, projectile copies
// handed their owner and targets), aiming at the nearest target in range and cone, crosshair.
#include "combat/WeaponLauncher.h"

#include <algorithm>
#include <cmath>

#include "combat/DamageBase.h"
#include "combat/DamageManager.h"
#include "combat/Homing.h"
#include "combat/WeaponController.h"
#include "combat/combat_trace.h"
#include "combat/hit_rules.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace {

// Equal times of a fixed-step clock must not miss an interval by a rounding error.
constexpr double kTimeSlack = 1e-6;

double now() { return engine().time().time(); }

// A direction within `degrees` of `forward`, spread evenly over the cone's disc.
glm::vec3 spreadAround(const glm::quat& aim, float degrees) {
    // Zero or negative spread shoots straight along the aim and draws no random numbers.
    if (degrees <= 0.0f) return aim * glm::vec3(0, 0, 1);
    // The square root makes the density even, because a ring's area grows with its radius. With 10
    // degrees and a draw of 0.25 the tilt is 5: a quarter of the shots fall within half the angle,
    // which covers a quarter of the disc.
    const float tilt = glm::radians(degrees) * std::sqrt(Random::value());
    const float turn = glm::radians(360.0f) * Random::value();
    const glm::vec3 local(std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt));
    return aim * local;
}

// Disabled bodies are passed over, so the velocity is never read from one that is not being
// simulated.
Rigidbody* activeBody(const SceneObject* o) {
    if (!o) return nullptr;
    for (Rigidbody* rb : o->getComponents<Rigidbody>())
        if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// Projectiles of one volley leave from one point: they must not knock each other aside.
void ignoreEachOther(const std::vector<SceneObject*>& copies) {
    PhysicsSystem* physics = PhysicsSystem::current();
    if (!physics || copies.size() < 2) return;
    // Starting `j` at i + 1 visits each pair once: three copies give 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < copies.size(); ++i)
        for (std::size_t j = i + 1; j < copies.size(); ++j)
            for (Collider* a : copies[i]->getComponentsInChildren<Collider>(true))
                for (Collider* b : copies[j]->getComponentsInChildren<Collider>(true)) physics->ignoreCollision(*a, *b);
}

}  // namespace

// Stored relative to the parent, so the resting direction follows the unit as it turns. It must be
// taken before onLateFrame first turns the launcher.
void WeaponLauncher::onStart() { restLocal_ = transform().localRotation(); }

glm::vec3 WeaponLauncher::restingForward() const {
    const Transform* parent = transform().parent();
    const glm::quat rest = parent ? parent->rotation() * restLocal_ : restLocal_;
    return rest * glm::vec3(0, 0, 1);
}

// Never null. An explicit owner wins, then the nearest WeaponController upward, then the nearest
// DamageManager, then the root. The searches are separate passes, so a controller higher up beats
// a DamageManager closer by.
SceneObject* WeaponLauncher::ownerObject() const {
    if (SceneObject* o = owner.get()) return o;
    for (SceneObject* o = &object(); o; o = o->parent())
        if (o->getComponent<WeaponController>()) return o;
    for (SceneObject* o = &object(); o; o = o->parent())
        if (o->getComponent<DamageManager>()) return o;
    SceneObject* top = &object();
    while (top->parent()) top = top->parent();
    return top;
}

glm::vec3 WeaponLauncher::aimPointOf(const SceneObject& target) {
    // The collider's centre, taken to world space, puts the aim on the body even when the object's
    // origin lies at its feet.
    if (const Collider* c = target.getComponentInChildren<Collider>(false)) return c->transform().transformPoint(c->center());
    return target.transform().position();
}

// ---- ammunition ----

int WeaponLauncher::ammo() const {
    // Without a clip there is nothing to count, so 0 here means unlimited, not empty.
    if (clipSize <= 0) return 0;
    // A reload is only settled inside Fire, so this works out from the clock what Fire would find,
    // without changing state.
    if (reloading_) return now() + kTimeSlack >= reloadDone_ ? clipSize : 0;
    return std::max(0, clipSize - used_);
}

// The flag alone is not enough: it stays set after the reload time has passed, until the next Fire
// clears it.
bool WeaponLauncher::reloading() const { return reloading_ && now() + kTimeSlack < reloadDone_; }

void WeaponLauncher::settleReload(double t) {
    if (reloading_ && t + kTimeSlack >= reloadDone_) {
        reloading_ = false;
        used_ = 0;
    }
}

void WeaponLauncher::beginReload(double t) {
    reloading_ = true;
    // A negative reload time counts as 0, and the next Fire then finds the clip full.
    reloadDone_ = t + std::max(0.0f, reloadTime);
    if (!reloadSound.empty())
        if (AudioSource* a = object().getComponent<AudioSource>()) a->playOneShot(reloadSound);
}

// ---- firing ----

bool WeaponLauncher::Fire() {
    const double t = now();
    // Must come before the reloading test, or a finished reload would block firing for good.
    settleReload(t);
    if (reloading_) return false;
    // hasShot_ lets the first shot through at any clock time. After a shot at 1.0 with an interval
    // of 0.2, calls are refused until 1.2.
    if (hasShot_ && t + kTimeSlack < lastShot_ + fireInterval) return false;
    // The last round already starts its reload further down, so this catches a clip made smaller
    // in between, such as from 10 to 5 after 7 shots.
    if (clipSize > 0 && used_ >= clipSize) {
        beginReload(t);
        return false;
    }
    // Leaves before any state of the shot changes: no round is used and no interval starts. The
    // warning is given once per launcher.
    if (!projectile) {
        if (!warnedNoProjectile_) diag::warn("weapon", "'" + object().path() + "' has no projectile to fire");
        warnedNoProjectile_ = true;
        return false;
    }
    SceneObject* unit = ownerObject();
    const glm::vec3 inherited = carrierVelocity(unit);
    const SceneObject* m = muzzle.get();
    const Transform& from = m ? m->transform() : transform();
    std::vector<SceneObject*> copies;
    // A volley of 0 or less still launches one projectile.
    for (int i = 0; i < std::max(1, volley); ++i) launchOne(from, unit, inherited, copies);
    // Needs the complete volley, so it waits until every copy has been made.
    ignoreEachOther(copies);

    hasShot_ = true;
    lastShot_ = t;
    // A whole volley costs one round. With a clip of 5, the fifth shot starts the reload at once
    // instead of waiting for a sixth call.
    if (clipSize > 0 && ++used_ >= clipSize) beginReload(t);
    if (!fireSound.empty())
        if (AudioSource* a = object().getComponent<AudioSource>()) a->playOneShot(fireSound);
    combat::traceCombat(engine(), "shot", [&](nlohmann::json& f) {
        f["launcher"] = object().path();
        // Counts the copies really made, which can be fewer than the volley.
        f["projectiles"] = copies.size();
        f["target"] = combat::tracePath(target_.get());
        if (clipSize > 0) f["ammo"] = ammo();
    });
    return true;
}

glm::vec3 WeaponLauncher::carrierVelocity(const SceneObject* unit) const {
    // The body the launcher rides on, else the unit's own.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (Rigidbody* rb = activeBody(o)) return rb->isKinematic() ? glm::vec3(0.0f) : rb->velocity();
    // Matters when the owner was set to an object outside the launcher's own parent chain.
    if (Rigidbody* rb = activeBody(unit)) return rb->isKinematic() ? glm::vec3(0.0f) : rb->velocity();
    return glm::vec3(0.0f);
}

void WeaponLauncher::launchOne(const Transform& from, SceneObject* unit, glm::vec3 inherited, std::vector<SceneObject*>& copies) {
    const glm::quat aim = from.rotation();
    const glm::vec3 dir = spreadAround(aim, spread);
    // The muzzle's own up axis is passed on, so the projectile keeps the launcher's roll.
    SceneObject* copy = instantiate(projectile, from.position(), lookRotation(dir, aim * glm::vec3(0, 1, 0)));
    if (!copy) return;
    copies.push_back(copy);
    for (DamageBase* d : copy->getComponentsInChildren<DamageBase>(true)) {
        d->Owner = unit;
        d->TargetTag = targetTags;
    }
    // Now, not at the projectile's start: a shot fired in a physics step meets that step's contacts.
    if (unit) combat::ignoreUnitColliders(*copy, *unit);
    if (Rigidbody* rb = copy->getComponentInChildren<Rigidbody>(true))
        rb->setVelocity(dir * muzzleSpeed + inherited);
    else if (!warnedNoBody_) {
        diag::warn("weapon", "'" + object().path() + "': projectile '" + copy->name() + "' has no Rigidbody and stays where it was made");
        warnedNoBody_ = true;
    }
    // target_ is the one chosen in the last late frame. Without a target or a homing rate, no
    // Homing is added and one already on the projectile keeps its settings.
    if (homingRate > 0.0f && target_) {
        Homing* h = copy->getComponent<Homing>();
        if (!h) h = &copy->addComponent<Homing>();
        h->target = target_;
        h->turnRate = homingRate;
    }
}

// ---- aiming ----

SceneObject* WeaponLauncher::findTarget() const {
    const SceneObject* unit = ownerObject();
    const glm::vec3 from = transform().position();
    // The cone is measured from the resting direction, not the current one; otherwise it would
    // swing along with the aim and the launcher could follow a target all the way round.
    const glm::vec3 ahead = restingForward();
    // aimCone is the angle to either side: 60 gives a minimum cosine of 0.5, and 180 gives -1,
    // which takes in targets behind as well.
    const float minCos = std::cos(glm::radians(std::clamp(aimCone, 0.0f, 180.0f)));
    SceneObject* best = nullptr;
    float bestDistance = range;
    for (const std::string& tag : targetTags) {
        for (SceneObject* o : scene().findAllWithTag(tag)) {
            if (unit && (o == unit || o->isDescendantOf(unit))) continue;  // never its own unit
            const glm::vec3 to = aimPointOf(*o) - from;
            const float d = glm::length(to);
            // bestDistance starts at the range and shrinks with each find: with range 50, a target
            // at 40 is replaced by one at 30. The lower limit keeps the division below away from
            // zero.
            if (d > bestDistance || d < 1e-4f) continue;
            if (glm::dot(to / d, ahead) < minCos) continue;
            best = o;
            bestDistance = d;
        }
    }
    return best;
}

void WeaponLauncher::turnToward(const glm::quat& goal, float dt) {
    const glm::quat current = transform().rotation();
    // A quaternion and its negative are the same rotation, so the sign is dropped; the clamp keeps
    // rounding from pushing acos outside its domain.
    const float cosHalf = std::clamp(std::fabs(glm::dot(current, goal)), 0.0f, 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    const float step = turnSpeed * dt;
    // Snaps when the turn speed is 0 or less or when the goal is within this step, so it never
    // overshoots; the last test avoids dividing by a tiny angle. Otherwise 90 degrees a second
    // over 0.02 s is 1.8 degrees, which for an angle of 45 is a fraction of 0.04.
    if (turnSpeed <= 0.0f || angle <= step || angle < 1e-3f)
        transform().setRotation(goal);
    else
        transform().setRotation(glm::slerp(current, goal, step / angle));  // glm's slerp takes the short way
}

void WeaponLauncher::onLateFrame() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    // Chosen afresh each late frame, so a target that dies, leaves the range or slips out of the
    // cone is dropped without further bookkeeping.
    target_ = selected ? findTarget() : nullptr;
    const Transform* parent = transform().parent();
    const glm::quat rest = parent ? parent->rotation() * restLocal_ : restLocal_;
    if (SceneObject* t = target_.get()) {
        // The resting up axis keeps the launcher's roll tied to its unit while it aims.
        turnToward(lookRotation(aimPointOf(*t) - transform().position(), rest * glm::vec3(0, 1, 0)), dt);
        if (showCrosshair)
            if (UISystem* ui = engine().system<UISystem>()) ui->screenMarkers().mark(*this, aimPointOf(*t));
    } else {
        // Returns at the same turn speed, so losing a target does not make the launcher jump
        // unless turnSpeed is 0 or less.
        turnToward(rest, dt);
    }
}

void WeaponLauncher::registerType(Registry& r) {
    r.add<WeaponLauncher>("WeaponLauncher")
        .field("projectile", &WeaponLauncher::projectile)
        .field("muzzle", &WeaponLauncher::muzzle)
        .field("volley", &WeaponLauncher::volley)
        .field("spread", &WeaponLauncher::spread)
        .field("muzzleSpeed", &WeaponLauncher::muzzleSpeed)
        .field("fireInterval", &WeaponLauncher::fireInterval)
        .field("clipSize", &WeaponLauncher::clipSize)
        .field("reloadTime", &WeaponLauncher::reloadTime)
        .field("fireSound", &WeaponLauncher::fireSound)
        .field("reloadSound", &WeaponLauncher::reloadSound)
        .field("targetTags", &WeaponLauncher::targetTags)
        .field("range", &WeaponLauncher::range)
        .field("aimCone", &WeaponLauncher::aimCone)
        .field("turnSpeed", &WeaponLauncher::turnSpeed)
        .field("homingRate", &WeaponLauncher::homingRate)
        .field("selected", &WeaponLauncher::selected)
        .field("showCrosshair", &WeaponLauncher::showCrosshair)
        .field("owner", &WeaponLauncher::owner)
        .op("Shoot", &WeaponLauncher::Shoot);
}
