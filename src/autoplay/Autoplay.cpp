// Autoplay: the phases of a level as a player meets them (briefing, play, end panel), the
// plan (way to win, next objective, form, route) and the hands on the controls.
#include "autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "autoplay/RoadGraph.h"
#include "combat/DamageManager.h"
#include "combat/WeaponController.h"
#include "combat/BuildingDamage.h"
#include "combat/WeaponLauncher.h"
#include "level/flyingcontrol.h"
#include "level/levelmanager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle/car_controller.h"
#include "platform/services/app_services.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_markers.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_system.h"
#include "playcontrol/failcall.h"
#include "playcontrol/mygamemanager.h"

namespace autoplay {

namespace {

constexpr int kRobot = levelmanager::kRobot;
constexpr int kTiger = levelmanager::kTiger;
constexpr int kCar = levelmanager::kCar;
constexpr int kFlyingCar = levelmanager::kFlyingCar;

constexpr double kThinkEvery = 0.25;     // game seconds between looks at the plan
constexpr double kRouteEvery = 4.0;      // a route is worked out afresh at least this often
constexpr float kOffTrack = 6.0f;        // metres off the route that call for a new one
constexpr float kLane = 3.0f;            // a lane's centre off the road's centre line
constexpr float kCarDistance = 110.0f;   // metres of way worth the robot's 2 s change into the car
constexpr double kSwitchRest = 3.0;      // game seconds after a form change before the next
constexpr float kHighUp = 3.0f;          // a goal this far over the road is on a roof
constexpr float kRoofClearance = 4.0f;   // the flying car's height over a roof it goes to
constexpr float kKnee = 1.0f;            // height of the looks along a way
constexpr float kArrived = 2.5f;         // driveTo: this near the goal is there
constexpr double kStuckEvery = 1.0;      // game seconds between progress checks
constexpr float kStuckMetres = 1.0f;     // less than this in a check is no progress
constexpr float kBackOffClearance = 4.0f;  // metres kept from a fall zone behind a backing car
constexpr int kRecoveriesPerGoal = 4;    // then the goal is passed over for a while
constexpr double kSkipSeconds = 20.0;
constexpr double kFlippedSeconds = 2.0;
constexpr double kWhereEvery = 2.0;
constexpr int kTrailCoins = 8;           // coins after the next one the way runs on through
constexpr float kTrailGap = 14.0f;        // metres between coins of one trail, at most
constexpr int kFinger = platform::InputSystem::kGamePointers + 1;  // the pointer id of the bot's finger on the touch controls
constexpr float kSmashReach = 6.0f;       // metres: the tiger's smash strikes what is this near
constexpr double kShotEvery = 0.7;        // game seconds between presses of a fire button
constexpr float kStandAndFight = 0.7f;    // share of the weapon's range within which it stops to fight
constexpr float kRampLead = 10.0f;        // metres before and after a ramp the car keeps to the next lane
constexpr float kStandOff = 28.0f;        // metres the flying car keeps from what it fights
constexpr float kBeyondReach = 8.0f;      // metres past a unit's gun the flying car keeps, when it can
constexpr float kCloseIn = 9.0f;          // and how near it goes when its gun has turned to something else
constexpr double kNoHarmSeconds = 6.0;    // firing this long without its bar going down: go in nearer
constexpr double kGiveUpSeconds = 20.0;   // and this long: leave it for a while
constexpr float kUnitMiddle = 1.0f;
constexpr float kShootBuilding = 30.0f;   // metres from a building's face a gun brings it down from
constexpr float kFaceBuilding = 12.0f;    // degrees off facing it that still hit it
constexpr float kSteepShare = 0.7f;       // of the gun's turn, the most it is asked to look up
constexpr float kWedgedMetres = 5.0f;     // stuck again this near the last place it was stuck
constexpr int kWedgedTries = 2;           // that many times in one place: the car takes off
constexpr double kRepress = 0.7;          // real seconds after letting go of a fire button before pressing it again
constexpr float kOnTarget = 3.0f;         // metres between the crosshair and a unit that mean it is on it       // a unit's middle over its origin, where the bot aims its looks
constexpr float kOverTarget = 6.0f;       // and how far above it
constexpr double kHurtMemory = 5.0;       // game seconds a hit keeps the bot feeling under fire
constexpr int kTakeOffBelow = 1500;       // hit points under fire at which the car takes off
constexpr float kFarFight = 150.0f;       // metres to a fight that the robot drives to      // game seconds between the trace's notes of where the form is  // a car on its side this long is righted by changing form

bool isWalker(int f) { return f == kRobot || f == kTiger; }
Mover moverOf(int f) { return f == kFlyingCar ? Mover::Air : Mover::Ground; }
float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
float halfWidth(int f) { return f == kCar || f == kFlyingCar ? 1.1f : 0.6f; }

// The straight way from a to b is free of walls for something `half` metres either side:
// three looks at knee height, past anything that moves (bodies, the forms themselves).
bool clearWay(glm::vec3 a, glm::vec3 b, float half) {
    platform::PhysicsSystem* physics = platform::PhysicsSystem::current();
    if (!physics) return true;
    const glm::vec3 from = a + glm::vec3(0, kKnee, 0), to = b + glm::vec3(0, kKnee, 0);
    glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 0.1f) return true;
    d /= len;
    glm::vec3 side(d.z, 0.0f, -d.x);
    if (glm::length(side) > 1e-4f) side = glm::normalize(side);
    for (float s : {0.0f, -half, half}) {
        for (const platform::RaycastHit& hit : physics->raycastAll(from + side * s, d, len)) {
            if (hit.rigidbody) continue;
            return false;
        }
    }
    return true;
}

// Something fixed stands within `reach` metres ahead of the flying car (its body's top or bottom).
bool blockedAhead(const platform::SceneObject& body, glm::vec3 position, glm::vec3 forward, float reach) {
    platform::PhysicsSystem* physics = platform::PhysicsSystem::current();
    if (!physics) return false;
    glm::vec3 f(forward.x, 0.0f, forward.z);
    if (glm::length(f) < 1e-4f) return false;
    f = glm::normalize(f);
    for (float dy : {-1.4f, -0.6f}) {
        for (const platform::RaycastHit& hit : physics->raycastAll(position + glm::vec3(0, dy, 0), f, reach)) {
            if (hit.rigidbody) continue;
            if (hit.collider && &hit.collider->object() == &body) continue;
            return true;
        }
    }
    return false;
}

// How far the nearest fixed thing is along a flat look from `from`, up to `reach`.
float lookFlat(const platform::SceneObject& body, glm::vec3 from, glm::vec3 dir, float reach) {
    platform::PhysicsSystem* physics = platform::PhysicsSystem::current();
    if (!physics) return reach;
    for (const platform::RaycastHit& hit : physics->raycastAll(from, dir, reach)) {
        if (hit.rigidbody) continue;
        if (hit.collider && &hit.collider->object() == &body) continue;
        if (hit.collider && hit.collider->object().compareTag("ramp")) continue;  // made to be driven over
        return hit.distance;
    }
    return reach;
}

// The car's look ahead: straight on and 25 degrees to each side, at its bumper's height.
Whiskers whiskers(const platform::SceneObject& body, glm::vec3 feet, glm::vec3 forward, float speed) {
    Whiskers w;
    glm::vec3 f(forward.x, 0.0f, forward.z);
    if (glm::length(f) < 1e-4f) return w;
    f = glm::normalize(f);
    w.reach = 5.0f + std::fabs(speed) * 0.7f;
    const glm::vec3 from = feet + glm::vec3(0, 0.7f, 0) + f * 2.0f;
    auto turned = [&](float deg) {
        const float a = glm::radians(deg);
        return glm::vec3(f.x * std::cos(a) + f.z * std::sin(a), 0.0f, -f.x * std::sin(a) + f.z * std::cos(a));
    };
    w.centre = lookFlat(body, from, f, w.reach);
    w.left = lookFlat(body, from, turned(-25.0f), w.reach);
    w.right = lookFlat(body, from, turned(25.0f), w.reach);
    return w;
}

// The world box of a fall zone's box collider.
bool zoneBox(const platform::SceneObject& o, Hazard& out) {
    const platform::BoxCollider* box = o.getComponent<platform::BoxCollider>();
    if (!box) return false;
    const glm::vec3 c = box->center(), h = box->size() * 0.5f;
    const glm::mat4& m = o.transform().localToWorld();
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = c + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    out = {lo, hi};
    return true;
}

void collectZones(platform::SceneObject& o, NavGraph& g, std::vector<Hazard>& ramps) {
    if (const failcall* f = o.getComponent<failcall>(); f) {
        Hazard h;
        if (zoneBox(o, h)) g.addHazard(h);
    }
    if (o.compareTag("ramp")) {
        Hazard h;
        if (zoneBox(o, h)) ramps.push_back(h);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) collectZones(*o.child(i), g, ramps);
}

platform::TouchButton* touchFor(platform::SceneObject& o, const std::string& button) {
    if (!o.activeInHierarchy()) return nullptr;
    if (platform::TouchButton* b = o.getComponent<platform::TouchButton>(); b && b->enabled() && b->button == button) return b;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (platform::TouchButton* b = touchFor(*o.child(i), button)) return b;
    return nullptr;
}

// A look from `from` to a unit at `to` meets no fixed thing (bodies, the unit's own, are passed).
bool inSight(glm::vec3 from, glm::vec3 to) {
    platform::PhysicsSystem* physics = platform::PhysicsSystem::current();
    if (!physics) return true;
    glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 0.5f) return true;
    d /= len;
    for (const platform::RaycastHit& hit : physics->raycastAll(from, d, len - 0.5f)) {
        if (hit.rigidbody) continue;
        return false;
    }
    return true;
}

platform::Button* buttonFor(platform::SceneObject& o, const std::string& op) {
    if (!o.activeInHierarchy()) return nullptr;
    if (platform::Button* b = o.getComponent<platform::Button>(); b && b->enabled())
        for (const platform::Binding& binding : b->onClick)
            if (binding.op == op) return b;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (platform::Button* b = buttonFor(*o.child(i), op)) return b;
    return nullptr;
}

bool shown(const platform::ObjectRef& o) { return o && o->activeInHierarchy(); }

}  // namespace

std::vector<glm::vec3> keepRight(glm::vec3 start, const std::vector<glm::vec3>& points, float side) {
    std::vector<glm::vec3> out = points;
    auto dir = [](glm::vec3 a, glm::vec3 b) {
        glm::vec3 d(b.x - a.x, 0.0f, b.z - a.z);
        const float l = glm::length(d);
        return l > 1e-3f ? d / l : glm::vec3(0.0f);
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec3 prev = i == 0 ? start : points[i - 1];
        glm::vec3 d1 = dir(prev, points[i]), d2 = dir(points[i], points[i + 1]);
        if (glm::length(d1) < 0.5f) d1 = d2;
        if (glm::length(d2) < 0.5f) d2 = d1;
        const glm::vec3 n1(d1.z, 0.0f, -d1.x), n2(d2.z, 0.0f, -d2.x);
        const float denom = 1.0f + glm::dot(n1, n2);
        out[i] = points[i] + (denom < 0.3f ? n1 * side : (n1 + n2) * (side / denom));
    }
    return out;
}

Autoplay::Autoplay(platform::InputSystem& input, platform::UISystem& ui, Settings settings)
    : input_(input), ui_(ui), settings_(settings) {}

void Autoplay::reset() {
    phase_ = Phase::Idle;
    graphBuilt_ = mapNoted_ = false;
    graph_ = NavGraph{};
    sight_ = Sight{};
    objective_ = Objective{};
    way_ = Way::Coins;
    track_ = Track{};
    trackForm_ = -1;
    nextThink_ = nextRoute_ = 0.0;
    lastSwitch_ = -100.0;
    panelPressed_ = false;
    quitAsked_ = false;
    stuckCount_ = recoveries_ = 0;
    stuckCheck_ = recoverUntil_ = 0.0;
    flippedSince_ = -1.0;
    righting_ = false;
    stuckHere_ = 0;
    stuckAt_ = glm::vec3(1e9f);
    lastHitPoints_ = 0;
    hurtAt_ = -100.0;
    skip_.clear();
    skipUntil_.clear();
    arrived_ = false;
}

void Autoplay::driveTo(platform::ObjectRef body, int form, glm::vec3 goal) {
    manualBody_ = body;
    manualForm_ = form;
    goal_ = goal;
    arrived_ = false;
    track_ = Track{};
    trackForm_ = -1;
}

void Autoplay::sceneUnloading(platform::Engine&, platform::Scene&) {
    release();
    reset();
}

void Autoplay::sceneActivated(platform::Engine&, platform::Scene& scene) {
    reset();
    // A level's map is read with the rest of its load, not in the middle of the first frame
    // the bot plays; a scene without roads is read when (and if) the bot first needs it.
    if (RoadGraph::find(scene)) buildGraph(scene);
}

void Autoplay::note(platform::Engine& engine, const std::string& what, const std::function<void(nlohmann::json&)>& more) {
    engine.trace("autoplay", [&](nlohmann::json& j) {
        j["event"] = what;
        if (more) more(j);
    });
}

void Autoplay::buildGraph(platform::Scene& scene) {
    graphBuilt_ = true;
    graph_ = NavGraph{};
    ramps_.clear();
    if (RoadGraph* g = RoadGraph::find(scene)) graph_ = g->navGraph();
    for (platform::SceneObject* root : scene.roots()) collectZones(*root, graph_, ramps_);
}

void Autoplay::release() {
    touch(nullptr, "", false);
    input_.setTouchAxis("Horizontal", kSource, 0.0f);
    input_.setTouchAxis("Vertical", kSource, 0.0f);
    input_.setTouchButton("Jump", kSource, false);
    input_.setTouchButton("Descend", kSource, false);
    last_ = Controls{};
}

void Autoplay::apply(const Controls& c, int) {
    input_.setTouchAxis("Horizontal", kSource, c.horizontal);
    input_.setTouchAxis("Vertical", kSource, c.vertical);
    input_.setTouchButton("Jump", kSource, c.jump);
    input_.setTouchButton("Descend", kSource, c.descend);
    last_ = c;
}

void Autoplay::enter(Phase p, platform::Engine& engine) {
    if (phase_ == p) return;
    phase_ = p;
    phaseSince_ = engine.time().realTime();
    if (p != Phase::Playing) release();
}

bool Autoplay::pressButton(platform::Engine& engine, platform::SceneObject* root, const std::string& op) {
    if (!root) return false;
    platform::Button* b = buttonFor(*root, op);
    if (!b) return false;
    const bool fired = ui_.click(*b, "autoplay");
    note(engine, "press", [&](nlohmann::json& j) {
        j["op"] = op;
        j["fired"] = fired;
    });
    return fired;
}

void Autoplay::frameBegin(platform::Engine& engine) {
    levelmanager* lm = levelmanager::instance.get();
    if (!lm || !lm->object().activeInHierarchy()) {
        if (manualBody_) {
            manual(engine);
        } else if (phase_ != Phase::Idle) {
            enter(Phase::Idle, engine);
        }
        return;
    }
    if (!graphBuilt_) buildGraph(engine.scene());
    if (!mapNoted_) {
        mapNoted_ = true;
        note(engine, "map", [&](nlohmann::json& j) {
            j["nodes"] = graph_.nodeCount();
            j["fall_zones"] = graph_.hazards().size();
        });
    }
    const mygamemanager* gm = lm->object().getComponent<mygamemanager>();
    if (lm->outcome() != levelmanager::Outcome::None) {
        if (phase_ != Phase::Ended)
            note(engine, "outcome", [&](nlohmann::json& j) {
                j["won"] = lm->outcome() == levelmanager::Outcome::Won;
                j["coins"] = lm->coinsearned;
                j["time_left"] = sight_.timeLeft;
                j["hit_points"] = sight_.hitPoints;
            });
        enter(Phase::Ended, engine);
        ended(engine, *lm);
    } else if (gm && shown(gm->missionpanel)) {
        enter(Phase::Briefing, engine);
        briefing(engine, *lm);
    } else {
        enter(Phase::Playing, engine);
        playing(engine, *lm);
    }
}

void Autoplay::briefing(platform::Engine& engine, levelmanager& lm) {
    // A player reads the briefing for a moment, then presses Start.
    if (engine.time().realTime() - phaseSince_ < settings_.briefingSeconds) return;
    const mygamemanager* gm = lm.object().getComponent<mygamemanager>();
    if (gm && pressButton(engine, gm->missionpanel.get(), "Startmission")) phaseSince_ = engine.time().realTime();
}

void Autoplay::ended(platform::Engine& engine, levelmanager& lm) {
    const mygamemanager* gm = lm.object().getComponent<mygamemanager>();
    if (!gm) return;
    const bool won = lm.outcome() == levelmanager::Outcome::Won;
    const platform::ObjectRef& panel = won ? gm->successpanel : gm->failpanel;
    if (!shown(panel)) {
        phaseSince_ = engine.time().realTime();
        return;
    }
    const double waited = engine.time().realTime() - phaseSince_;
    if (settings_.oneLevel) {
        if (!quitAsked_ && waited >= settings_.quitSeconds) {
            quitAsked_ = true;
            note(engine, "quit");
            if (engine.services().app) engine.services().app->requestQuit();
        }
        return;
    }
    if (!panelPressed_ && waited >= settings_.panelSeconds)
        panelPressed_ = pressButton(engine, panel.get(), won ? "Next1" : "Restart");
}

void Autoplay::forget(double now) {
    for (std::size_t i = 0; i < skip_.size();) {
        if (skipUntil_[i] <= now || !skip_[i]) {
            skip_.erase(skip_.begin() + static_cast<std::ptrdiff_t>(i));
            skipUntil_.erase(skipUntil_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool Autoplay::skipped(const platform::ObjectRef& o) const {
    return std::any_of(skip_.begin(), skip_.end(), [&](const platform::ObjectRef& s) { return s.get() == o.get(); });
}

void Autoplay::playing(platform::Engine& engine, levelmanager& lm) {
    look(engine, lm, sight_);
    const int form = sight_.form;
    platform::SceneObject* body = sight_.body.get();
    if (form < 0 || !body) {
        // Between forms (a transformation plays): hands off.
        release();
        return;
    }
    const double now = engine.time().time();
    forget(now);
    if (sight_.hitPoints < lastHitPoints_) hurtAt_ = now;
    lastHitPoints_ = sight_.hitPoints;
    const bool goalGone = objective_.kind != Objective::Kind::None && !shown(objective_.object);
    if (now >= nextThink_ || goalGone || form != trackForm_) think(engine, lm);
    Controls c = steer(engine, form, *body);
    c = fight(engine, lm, form, *body, c);
    c = unstick(engine, c, form);
    apply(c, form);
    if (now >= nextWhere_) {
        nextWhere_ = now + kWhereEvery;
        note(engine, "where", [&](nlohmann::json& j) {
            j["form"] = form;
            j["at"] = {sight_.position.x, sight_.position.y, sight_.position.z};
            j["speed"] = glm::length(sight_.velocity);
            j["stick"] = {c.horizontal, c.vertical};
            j["time_left"] = sight_.timeLeft;
        });
    }
}

bool Autoplay::goingForBuilding() const {
    const platform::SceneObject* o = objective_.object.get();
    return objective_.kind == Objective::Kind::Target && o && o->getComponent<BuildingDamage>();
}

bool Autoplay::needsAir(glm::vec3 goal) const {
    // Enemies in the air (drones) are fought from below by the robot; the others need wings.
    return !isFight(objective_.kind) && goal.y > kHighUp;
}

void Autoplay::think(platform::Engine& engine, levelmanager& lm) {
    const double now = engine.time().time();
    nextThink_ = now + kThinkEvery;
    const int form = sight_.form;
    const float half = halfWidth(form);
    const glm::vec3 feet = sight_.feet;

    const WayCosts costs = estimateWays(sight_);
    const Way way = chooseWay(costs, way_);
    if (way != way_)
        note(engine, "way", [&](nlohmann::json& j) {
            j["way"] = wayName(way);
            j["coins_metres"] = std::isinf(costs.coins) ? -1.0f : costs.coins;
            j["beacons_metres"] = std::isinf(costs.beacons) ? -1.0f : costs.beacons;
            j["fight_metres"] = std::isinf(costs.fight) ? -1.0f : costs.fight;
        });
    way_ = way;

    // Wheels and wings turn wide: what lies behind costs a swing round.
    const float turning = isWalker(form) ? 4.0f : 30.0f;
    const TravelCost cost = [&](glm::vec3 to) {
        const float d = flatDistance(feet, to);
        const float swing = std::fabs(headingError(sight_.forward, to - feet)) / 180.0f * turning;
        return (clearWay(feet, to, half) ? d : d * 1.8f + 20.0f) + swing;
    };
    const Objective o = nextObjective(sight_, way_, cost, skip_);
    const bool changed = o.object.get() != objective_.object.get() || o.kind != objective_.kind;
    objective_ = o;
    if (changed) {
        recoveries_ = 0;
        if (o.kind != Objective::Kind::None)
            note(engine, "goal", [&](nlohmann::json& j) {
                j["kind"] = kindName(o.kind);
                j["object"] = o.object ? o.object->name() : "";
                j["at"] = {o.position.x, o.position.y, o.position.z};
                j["form"] = form;
            });
    }
    if (o.kind == Objective::Kind::None) {
        track_ = Track{};
        return;
    }
    chooseForm(engine, lm);
    const bool moved = isFight(o.kind) && flatDistance(track_.end(), o.position) > 10.0f;
    if (changed || moved || form != trackForm_ || now >= nextRoute_ || track_.empty() || track_.offTrack(feet) > kOffTrack) {
        routeTo(engine, o.position, form, o.kind == Objective::Kind::Coin ? trail(o, kTrailCoins) : std::vector<glm::vec3>{});
        nextRoute_ = now + kRouteEvery;
    }
}

std::vector<glm::vec3> Autoplay::trail(const Objective& first, int count) const {
    // Nearest-next from the coin gone for: a trail laid along a lane reads off in order.
    std::vector<glm::vec3> out;
    std::vector<const Seen*> left;
    for (const Seen& s : sight_.coins)
        if (s.object.get() != first.object.get() && !skipped(s.object)) left.push_back(&s);
    glm::vec3 at = first.position;
    for (int k = 0; k < count && !left.empty(); ++k) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < left.size(); ++i)
            if (flatDistance(at, left[i]->position) < flatDistance(at, left[best]->position)) best = i;
        if (flatDistance(at, left[best]->position) > kTrailGap) break;
        at = left[best]->position;
        out.push_back(at);
        left[best] = left.back();
        left.pop_back();
    }
    return out;
}

void Autoplay::chooseForm(platform::Engine& engine, levelmanager& lm) {
    const double now = engine.time().time();
    const int form = sight_.form;
    platform::SceneObject* controls =
        form >= 0 && form < static_cast<int>(lm.controls.size()) ? lm.controls[static_cast<std::size_t>(form)].get() : nullptr;

    // A car on its side or roof: taking off levels it (the flying car keeps itself upright),
    // and it lands again on its wheels.
    if (form == kCar) {
        if (sight_.up.y < 0.5f) {
            if (flippedSince_ < 0.0) flippedSince_ = now;
        } else {
            flippedSince_ = -1.0;
        }
        if (flippedSince_ >= 0.0 && now - flippedSince_ > kFlippedSeconds) {
            note(engine, "flipped", [&](nlohmann::json& j) { j["at"] = {sight_.position.x, sight_.position.y, sight_.position.z}; });
            if (pressButton(engine, controls, "CartoFlyingCar")) {
                lastSwitch_ = now;
                righting_ = true;
            }
            flippedSince_ = -1.0;
            return;
        }
    }
    // A car wedged where backing off does not free it lifts out.
    if (form == kCar && stuckHere_ >= kWedgedTries && now - lastSwitch_ > kSwitchRest) {
        note(engine, "wedged", [&](nlohmann::json& j) { j["at"] = {sight_.position.x, sight_.position.y, sight_.position.z}; });
        if (pressButton(engine, controls, "CartoFlyingCar")) {
            lastSwitch_ = now;
            righting_ = true;
            stuckHere_ = 0;
            return;
        }
    }
    // A robot held fast in one place (wedged among debris, against a corner) changes into the
    // car, which drives or lifts out.
    if (form == kRobot && stuckHere_ >= kWedgedTries && now - lastSwitch_ > kSwitchRest) {
        note(engine, "wedged", [&](nlohmann::json& j) { j["at"] = {sight_.position.x, sight_.position.y, sight_.position.z}; });
        if (pressButton(engine, controls, "RobotoCar")) {
            lastSwitch_ = now;
            stuckHere_ = 0;
            return;
        }
    }
    if (form == kFlyingCar && righting_ && now - lastSwitch_ > 1.0 && sight_.up.y > 0.95f && !graph_.inHazard(sight_.position) &&
        glm::length(sight_.position - stuckAt_) > kWedgedMetres * 3.0f) {
        if (needsAir(objective_.position)) {
            righting_ = false;
        } else if (pressButton(engine, controls, "FlyingCartoCar")) {
            lastSwitch_ = now;
            righting_ = false;
            return;
        }
    }
    if (now - lastSwitch_ < kSwitchRest) return;
    const bool air = needsAir(objective_.position);
    const bool fighting = isFight(objective_.kind);
    const bool hurting = now - hurtAt_ < kHurtMemory;
    const float toFight = flatDistance(sight_.feet, objective_.position);
    const WayCosts costs = estimateWays(sight_);
    const float ahead = way_ == Way::Coins ? costs.coins : way_ == Way::Beacons ? costs.beacons : costs.fight;
    // Robot: the car for distance and for roofs (on to the flying car), its gun for a fight near by.
    // Tiger: the robot for roofs and fights. Car: wings for roofs, fights, and to get out of fire.
    std::string op;
    if (form == kRobot && (air || (!fighting && ahead > kCarDistance) || (fighting && toFight > kFarFight))) op = "RobotoCar";
    else if (form == kTiger && (air || (fighting && !goingForBuilding()))) op = "TigertoRobot";
    else if (form == kCar && (air || fighting || (hurting && sight_.hitPoints < kTakeOffBelow))) op = "CartoFlyingCar";
    if (op.empty()) return;
    if (pressButton(engine, controls, op)) lastSwitch_ = now;
}

void Autoplay::routeTo(platform::Engine& engine, glm::vec3 goal, int form, const std::vector<glm::vec3>& then) {
    const Mover mover = moverOf(form);
    const float half = halfWidth(form);
    const NavGraph::ClearWay clear = [half](glm::vec3 a, glm::vec3 b) { return clearWay(a, b, half); };
    const Route r = graph_.route(sight_.feet, goal, mover, clear);
    trackForm_ = form;
    trackMover_ = mover;
    if (!r.found) {
        track_ = Track(sight_.feet, {goal});
        note(engine, "no_route", [&](nlohmann::json& j) { j["to"] = {goal.x, goal.y, goal.z}; });
        return;
    }
    std::vector<glm::vec3> points = mover == Mover::Ground ? keepRight(sight_.feet, r.points, kLane) : r.points;
    points.insert(points.end(), then.begin(), then.end());
    // The car takes no ramp: they throw it high, and it lands on whatever is there.
    if (form == kCar) points = passBeside(sight_.feet, points, ramps_, 2.0f * kLane, kRampLead);
    track_ = Track(sight_.feet, points);
}

Controls Autoplay::steer(platform::Engine&, int form, const platform::SceneObject& body) {
    const glm::vec3 feet = sight_.feet;
    if (track_.empty()) return Controls{};
    track_.advance(feet);
    if (isWalker(form)) {
        const glm::vec3 target = track_.lookahead(feet, 2.5f);
        return walkToward(feet, target, sight_.camForward, sight_.camRight);
    }
    if (form == kCar) {
        CarFeel car;
        car.position = feet;
        car.forward = sight_.forward;
        car.speed = glm::dot(sight_.velocity, sight_.forward);
        if (const platform::CarController* cc = body.getComponent<platform::CarController>()) {
            car.maxSteer = cc->maxSteer;
            car.highSpeedSteer = cc->highSpeedSteer;
            car.topSpeedKmh = cc->topSpeedKmh;
        }
        return driveAlong(car, track_, DrivingStyle{}, whiskers(body, feet, sight_.forward, car.speed));
    }
    FlyerFeel flyer;
    flyer.position = sight_.position;
    flyer.forward = sight_.forward;
    if (const flyingcontrol* fc = body.getComponent<flyingcontrol>()) {
        flyer.forwardSpeed = fc->forwardSpeed;
        flyer.yawSpeed = fc->yawSpeed;
    }
    const glm::vec3 target = track_.lookahead(feet, 10.0f);
    // Low over the road (coins hang at a car's height), well over a roof it is going to.
    const float high = std::max(target.y, track_.end().y);
    const float altitude = high > kHighUp && flatDistance(feet, track_.end()) < 60.0f ? high + kRoofClearance
                                                                                       : target.y + 1.0f;
    const float speed = glm::length(glm::vec2(sight_.velocity.x, sight_.velocity.z));
    const bool blocked = blockedAhead(body, sight_.position, sight_.forward, 6.0f + speed * 0.8f);
    return flyToward(flyer, target, altitude, blocked);
}

bool Autoplay::fallZoneBehind() const {
    // Where the car would be after backing off a few metres more (further the faster it goes).
    const float speed = glm::length(glm::vec2(sight_.velocity.x, sight_.velocity.z));
    const glm::vec3 back = sight_.position - sight_.forward * (kBackOffClearance + speed * 0.5f);
    return graph_.crossesHazard(sight_.position, back);
}

Controls Autoplay::unstick(platform::Engine& engine, const Controls& wanted, int form) {
    const double now = engine.time().time();
    if (now < recoverUntil_) {
        // Backing off stops short of water or a quay's edge behind the car.
        if (form != kCar || recovery_.vertical >= 0.0f || !fallZoneBehind()) return recovery_;
        recoverUntil_ = now;
        note(engine, "back_off_stopped", [&](nlohmann::json& j) { j["at"] = {sight_.position.x, sight_.position.y, sight_.position.z}; });
    }
    if (holding_) {
        // Standing to fight is no sign of being stuck.
        stuckFrom_ = sight_.position;
        stuckCount_ = 0;
        return wanted;
    }
    const bool wantsMove = std::fabs(wanted.vertical) > 0.2f || std::fabs(wanted.horizontal) > 0.5f || wanted.jump;
    if (now < stuckCheck_) return wanted;
    const float moved = glm::length(sight_.position - stuckFrom_);
    stuckFrom_ = sight_.position;
    stuckCheck_ = now + kStuckEvery;
    stuckCount_ = wantsMove && moved < kStuckMetres ? stuckCount_ + 1 : 0;
    if (stuckCount_ < 2) return wanted;

    stuckCount_ = 0;
    ++recoveries_;
    // Stuck again where it was stuck before: wedged, and backing off does not free it.
    stuckHere_ = glm::length(sight_.position - stuckAt_) < kWedgedMetres ? stuckHere_ + 1 : 1;
    stuckAt_ = sight_.position;
    note(engine, "stuck", [&](nlohmann::json& j) {
        j["form"] = form;
        j["at"] = {sight_.position.x, sight_.position.y, sight_.position.z};
        j["try"] = recoveries_;
    });
    if (recoveries_ >= kRecoveriesPerGoal && objective_.object) {
        skip_.push_back(objective_.object);
        skipUntil_.push_back(now + kSkipSeconds);
        note(engine, "pass_over", [&](nlohmann::json& j) { j["object"] = objective_.object->name(); });
        recoveries_ = 0;
        nextThink_ = now;
    }
    recovery_ = Controls{};
    double seconds = 1.0;
    if (form == kCar) {
        // Back off with the wheel the other way; with a fall zone right behind, pull round
        // forwards on full lock instead.
        const bool edgeBehind = fallZoneBehind();
        recovery_.vertical = edgeBehind ? 1.0f : -1.0f;
        recovery_.horizontal = wanted.horizontal >= 0.0f ? -1.0f : 1.0f;
        seconds = edgeBehind ? 1.5 : 2.6;
    } else if (form == kFlyingCar) {
        recovery_.jump = true;
        recovery_.vertical = -0.3f;
        seconds = 1.5;
    } else {
        // Hop and step aside.
        recovery_.jump = true;
        recovery_.horizontal = (recoveries_ % 2) ? 1.0f : -1.0f;
        recovery_.vertical = -0.2f;
        seconds = 0.8;
    }
    recoverUntil_ = now + seconds;
    nextRoute_ = recoverUntil_;
    return recovery_;
}

void Autoplay::touch(platform::SceneObject* root, const std::string& button, bool held) {
    platform::SceneObject* on = fingerOn_.get();
    const double now = platform::engine().time().realTime();
    if (!held) {
        if (fingerOn_) {
            input_.queuePointer(kFinger, platform::PointerSample::Kind::Up, fingerAt_);
            fingerUp_ = now;
        }
        fingerOn_ = platform::ObjectRef();
        return;
    }
    if (!on && now - fingerUp_ < kRepress) return;
    platform::TouchButton* b = root ? touchFor(*root, button) : nullptr;
    if (!b) {
        touch(nullptr, "", false);
        return;
    }
    if (on == &b->object()) return;
    if (fingerOn_) touch(nullptr, "", false);
    for (const platform::UiNode& n : ui_.nodes()) {
        if (n.object.get() != &b->object()) continue;
        fingerAt_ = n.rect.center();
        input_.queuePointer(kFinger, platform::PointerSample::Kind::Down, fingerAt_);
        fingerOn_ = platform::ObjectRef(&b->object());
        return;
    }
}

Controls Autoplay::fight(platform::Engine& engine, levelmanager& lm, int form, const platform::SceneObject& body,
                         const Controls& wanted) {
    platform::SceneObject* controls =
        form >= 0 && form < static_cast<int>(lm.controls.size()) ? lm.controls[static_cast<std::size_t>(form)].get() : nullptr;
    const double now = engine.time().time();
    // What the form fights with: its selected launcher's reach and how far it turns, or the
    // tiger's smash.
    float range = kSmashReach, cone = 45.0f;
    glm::vec3 aim = sight_.forward;
    glm::vec3 eye = sight_.position + glm::vec3(0, 1.2f, 0);
    const WeaponLauncher* launcher = nullptr;
    if (const WeaponController* wc = body.getComponent<WeaponController>()) {
        if (const WeaponLauncher* l = wc->GetCurrentWeapon()) {
            launcher = l;
            range = l->range;
            cone = l->aimCone;
            aim = l->restingForward();
            eye = l->transform().position();
        }
    } else if (form != kTiger) {
        return wanted;
    }
    holding_ = false;
    if (goingForBuilding()) {
        // A building to bring down: the tiger smashes it from its face, a gun shoots it from
        // further off, facing it (a round that strikes a building brings it down).
        const glm::vec3 face = objective_.position;
        const float d = flatDistance(sight_.feet, face);
        const float err = headingError(sight_.forward, face - sight_.position);
        const float reach = form == kTiger ? kSmashReach : std::min(range * kStandAndFight, kShootBuilding);
        if (d < reach && std::fabs(err) < (form == kTiger ? 45.0f : kFaceBuilding)) {
            holding_ = form != kTiger;
            if (form == kTiger || form == kCar) {
                if (now >= nextShot_) {
                    nextShot_ = now + kShotEvery;
                    pressButton(engine, controls, form == kTiger ? "Smash" : "WeaponStart");
                }
                return wanted;
            }
            touch(controls, "Fire1", true);
            Controls c = wanted;
            c.horizontal = std::clamp(err / 30.0f, -1.0f, 1.0f) * 0.3f;
            c.vertical = 0.0f;
            return c;
        }
    }
    const auto inView = [](glm::vec3 from, glm::vec3 to) { return inSight(from, to + glm::vec3(0, kUnitMiddle, 0)); };
    std::vector<Seen> foes;
    for (const Seen& e : sight_.enemies)
        if (!skipped(e.object)) foes.push_back(e);
    const int i = chooseFireTarget(foes, eye, range, inView);
    if (i < 0) {
        if (fireTarget_) note(engine, "cease_fire");
        fireTarget_ = platform::ObjectRef();
        touch(nullptr, "", false);
        return wanted;
    }
    const Seen& target = foes[static_cast<std::size_t>(i)];
    const DamageManager* health = target.object ? target.object->getComponent<DamageManager>() : nullptr;
    const int hp = health ? health->currentHP() : 0;  // its bar on screen
    if (target.object.get() != fireTarget_.get()) {
        fireTargetHp_ = hp;
        fireProgress_ = now;
        fireTarget_ = target.object;
        note(engine, "fire_at", [&](nlohmann::json& j) {
            j["object"] = target.object ? target.object->name() : "";
            j["at"] = {target.position.x, target.position.y, target.position.z};
            j["form"] = form;
        });
    }
    const glm::vec3 middle = target.position + glm::vec3(0, kUnitMiddle, 0);
    const float distance = glm::length(middle - eye);
    const float err = headingError(aim, middle - eye);
    // The crosshair shows what the gun has turned to (the nearest marked thing in its cone, seen
    // or not): fire only when it sits on something in sight; on a thing behind a wall, close in.
    bool bears = std::fabs(err) < cone * 0.8f;
    if (hp < fireTargetHp_) {
        fireTargetHp_ = hp;
        fireProgress_ = now;
    }
    // Shots that do nothing: go in nearer, and in the end leave it for a while.
    bool closeIn = now - fireProgress_ > kNoHarmSeconds;
    if (now - fireProgress_ > kGiveUpSeconds) {
        skip_.push_back(target.object);
        skipUntil_.push_back(now + kSkipSeconds);
        note(engine, "pass_over", [&](nlohmann::json& j) { j["object"] = target.object ? target.object->name() : ""; });
        fireTarget_ = platform::ObjectRef();
        touch(nullptr, "", false);
        return wanted;
    }
    if (launcher) {
        platform::PlacedMarker mark;
        const bool marked = ui_.screenMarkers().placedFor(*launcher, ui_.screenSize(), mark);
        if (marked && !inSight(eye, mark.world)) {
            bears = false;
            closeIn = true;
        } else if (marked && glm::length(mark.world - middle) > kOnTarget) {
            closeIn = true;  // the gun has turned to something nearer: get nearer to this one
        }
    }
    Controls c = wanted;
    switch (form) {
        case kRobot:
        case kFlyingCar: {
            // One that shoots back, near enough, or the one gone for: stand and turn to it (the gun
            // turns the rest of the way itself). Traffic and extras are fired on in passing.
            const bool threat = target.object && target.object->compareTag("Enemy") && distance < range * kStandAndFight;
            if (threat || (isFight(objective_.kind) && objective_.object.get() == target.object.get())) {
                holding_ = !closeIn;
                if (form == kRobot) {
                    // What stands higher than the gun turns up to (a drone overhead, a nest on
                    // a roof's edge) is fought from further off: step back out from under it.
                    const float rise = middle.y - eye.y;
                    const float flat = glm::length(glm::vec2(middle.x - eye.x, middle.z - eye.z));
                    const float steep = std::tan(glm::radians(cone * kSteepShare));
                    if (rise > 0.0f && flat * steep < rise) {
                        const glm::vec3 away = sight_.feet * 2.0f - target.position;
                        c = walkToward(sight_.feet, glm::vec3(away.x, sight_.feet.y, away.z), sight_.camForward, sight_.camRight);
                    } else {
                        c = walkToward(sight_.feet, target.position, sight_.camForward, sight_.camRight);
                        const float edge = distance < 18.0f && !closeIn ? 0.15f : 0.6f;
                        c.horizontal *= edge;
                        c.vertical *= edge;
                    }
                } else {
                    // Off to one side and a little above, nose on it.
                    const float flat = glm::length(glm::vec2(target.position.x - eye.x, target.position.z - eye.z));
                    c.horizontal = std::clamp(headingError(sight_.forward, target.position - sight_.position) / 25.0f, -1.0f, 1.0f);
                    // Beyond the reach of its guns when ours reach further (a boss's cannon).
                    float reach = 0.0f;
                    if (target.object)
                        for (const WeaponLauncher* l : target.object->getComponentsInChildren<WeaponLauncher>(false))
                            reach = std::max(reach, l->range);
                    const float outOfReach = reach + kBeyondReach < range * kStandAndFight ? reach + kBeyondReach : 0.0f;
                    const float keep = closeIn ? kCloseIn : std::max(kStandOff, outOfReach);
                    const float band = closeIn ? 3.0f : 8.0f;
                    c.vertical = flat > keep + band ? 0.5f : flat < keep - band ? -0.4f : 0.0f;
                    // Above what walks, level with what flies.
                    const float want = target.position.y + (target.position.y > kHighUp ? 1.0f : kOverTarget);
                    c.jump = sight_.position.y < want - 1.0f;
                    c.descend = sight_.position.y > want + 1.0f;
                }
            }
            // Held for the whole fight: let go and pressed again within half a second, the gun's
            // own put-away (0.5 s after a release) would still come and hide it mid-burst.
            touch(controls, "Fire1", bears || fingerOn_);
            break;
        }
        case kCar: {
            if (bears && now >= nextShot_) {
                nextShot_ = now + kShotEvery;
                rack_ = 1 - rack_;
                if (!pressButton(engine, controls, rack_ ? "Weapon2Start" : "WeaponStart"))
                    pressButton(engine, controls, "WeaponStart");
            }
            break;
        }
        case kTiger: {
            if (distance < kSmashReach && std::fabs(err) < 45.0f && now >= nextShot_) {
                nextShot_ = now + kShotEvery;
                pressButton(engine, controls, "Smash");
            }
            break;
        }
        default: break;
    }
    return c;
}

void Autoplay::manual(platform::Engine& engine) {
    platform::SceneObject* body = manualBody_.get();
    if (!body || !body->activeInHierarchy() || arrived_) {
        release();
        return;
    }
    if (!graphBuilt_) buildGraph(engine.scene());
    lookAtForm(*body, sight_);
    sight_.form = manualForm_;
    objective_.kind = Objective::Kind::None;
    objective_.position = goal_;
    if (flatDistance(sight_.feet, goal_) < kArrived) {
        arrived_ = true;
        note(engine, "arrived", [&](nlohmann::json& j) { j["at"] = {goal_.x, goal_.y, goal_.z}; });
        release();
        return;
    }
    const double now = engine.time().time();
    if (track_.empty() || trackForm_ != manualForm_ || now >= nextRoute_ || track_.offTrack(sight_.feet) > kOffTrack) {
        routeTo(engine, goal_, manualForm_);
        nextRoute_ = now + kRouteEvery;
    }
    Controls c = steer(engine, manualForm_, *body);
    c = unstick(engine, c, manualForm_);
    apply(c, manualForm_);
}

}  // namespace autoplay
