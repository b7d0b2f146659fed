// Animator: the state machine, poses, events and root motion.
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <typeindex>

#include "platform/animation/animation_system.h"
#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/log.h"

namespace platform {

namespace {

// Plays a controller's clips on one object. update() is the path of a frame: it picks a
// transition, advances the current clock and, during a blend, the next one, fires the events and
// measures the root travel of the span each clock covered, then poses the parts and moves the
// body. current_ and next_ are indexes into the states of ctrl_, with next_ at -1 while no blend
// runs, and parameters of all types are kept as floats. setController rebuilds these together,
// since the indexes mean nothing for another controller.
float clipTime(const AnimClip& clip, float t) {
    if (clip.length <= 0) return 0.0f;
    if (!clip.loop) return std::clamp(t, 0.0f, clip.length);
    const float m = std::fmod(t, clip.length);
    return m < 0 ? m + clip.length : m;
}

// A name that animatorFile rejects gives null without a log; an unreadable file, bad JSON or a
// complaint from the parser is logged with its path first.
template <class T>
std::shared_ptr<const T> loadFile(const std::string& file, std::string (*parse)(const nlohmann::json&, T&)) {
    const std::string relative = animatorFile(file);
    if (relative.empty()) return nullptr;
    const std::filesystem::path path = engine().content().root() / relative;
    std::ifstream in(path);
    if (!in) {
        diag::error("animator", "cannot read " + path.string());
        return nullptr;
    }
    // Exceptions are switched off in this call, so bad JSON comes back as a discarded value that
    // must be tested before it is parsed.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    auto out = std::make_shared<T>();
    if (j.is_discarded()) {
        diag::error("animator", path.string() + ": not valid JSON");
        return nullptr;
    }
    if (std::string bad = parse(j, *out); !bad.empty()) {
        diag::error("animator", path.string() + ": " + bad);
        return nullptr;
    }
    return out;
}

}  // namespace

// ---- set-up ----

void Animator::onCreate() {
    useController(controller);
    useAvatar(avatar);
}

// An inline controller wins over a file name. A reference with neither changes only the authored
// value, so a controller given earlier through setController stays. A file that fails to load
// hands on null, which leaves no state to run.
void Animator::useController(const AnimatorControllerRef& ref) {
    // onCreate passes the member itself, which needs no copy.
    if (&ref != &controller) controller = ref;
    if (!wasCreated() && !ref.controller && ref.file.empty()) return;
    if (ref.controller)
        setController(ref.controller);
    else if (!ref.file.empty())
        setController(loadFile<AnimatorController>(ref.file, &parseAnimatorController));
}

void Animator::useAvatar(const AvatarRef& ref) {
    if (&ref != &avatar) avatar = ref;
    if (ref.avatar)
        setAvatar(ref.avatar);
    else if (!ref.file.empty())
        setAvatar(loadFile<Avatar>(ref.file, &parseAvatar));
}

// The first enable rewinds nothing, because wasDisabled_ is set only in onDisable. It is not
// cleared afterwards, so later enables rewind unless keepStateOnDisable is set.
void Animator::onEnable() {
    if (auto* s = scene().engine().system<AnimationSystem>()) s->add(*this);
    // Shown again: back to the default state and parameters (a transformation replays).
    if (wasDisabled_ && !keepStateOnDisable) {
        // setController indexed these same names, so the lookup finds a slot and adds none.
        if (ctrl_)
            for (const AnimParameter& p : ctrl_->parameters) values_[paramIndex_[p.name]] = p.defaultValue;
        restart();
    }
}

void Animator::onDisable() {
    if (auto* s = scene().engine().system<AnimationSystem>()) s->remove(*this);
    wasDisabled_ = true;
}

// Null is accepted: current_ becomes -1 and update() returns at once. If a parameter name is
// repeated, both get a slot but the name leads to the last one.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    values_.clear();
    paramIndex_.clear();
    parts_.clear();
    if (ctrl_)
        for (const AnimParameter& p : ctrl_->parameters) {
            paramIndex_[p.name] = values_.size();
            values_.push_back(p.defaultValue);
        }
    restart();
}

void Animator::setAvatar(std::shared_ptr<const Avatar> a) {
    avatar_ = std::move(a);
    // The cached bindings were found through the old avatar's paths. The state and its clock carry
    // on.
    parts_.clear();
}

void Animator::restart() {
    current_ = ctrl_ ? stateIndex(ctrl_->defaultState) : -1;
    // A default name that matches no state falls back to the first state.
    if (current_ < 0 && ctrl_ && !ctrl_->states.empty()) current_ = 0;
    // The fade values can keep their old contents, because crossFade sets both whenever it sets
    // next_.
    next_ = -1;
    time_ = nextTime_ = 0.0f;
    freshCurrent_ = true;
}

int Animator::stateIndex(std::string_view name) const {
    if (!ctrl_) return -1;
    for (std::size_t i = 0; i < ctrl_->states.size(); ++i)
        if (ctrl_->states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Null also stands for a state without a clip. Its clock still runs, but normalizedTime() stays 0,
// so an exit time above 0 is not reached from it.
const AnimClip* Animator::clipOf(int s) const {
    if (!ctrl_ || s < 0) return nullptr;
    return ctrl_->clip(ctrl_->states[static_cast<std::size_t>(s)].clip);
}

float Animator::stateSpeed(int s) const {
    if (!ctrl_ || s < 0) return 1.0f;
    const AnimState& st = ctrl_->states[static_cast<std::size_t>(s)];
    if (st.speedParameter.empty()) return st.speed;
    // A state speed of 2 with the parameter at 0.5 plays at 1; a parameter of -1 counts as 0 and
    // holds the clip still.
    return st.speed * std::max(0.0f, getFloat(st.speedParameter));  // clips do not play backwards
}

bool Animator::hasState(std::string_view state) const { return stateIndex(state) >= 0; }

std::string Animator::currentStateName(int layer) const {
    if (layer != 0 || !ctrl_ || current_ < 0) return {};
    return ctrl_->states[static_cast<std::size_t>(current_)].name;
}

float Animator::normalizedTime() const {
    const AnimClip* c = clipOf(current_);
    // time_ is not wrapped or clamped: 3 seconds into a 2 second clip gives 1.5, whether or not
    // the clip loops.
    return c && c->length > 0 ? time_ / c->length : 0.0f;
}

void Animator::play(std::string_view state, float normalized) {
    const int s = stateIndex(state);
    if (s < 0) {
        diag::warn("animator", "'" + object().path() + "' has no state '" + std::string(state) + "'");
        return;
    }
    const AnimClip* c = clipOf(s);
    current_ = s;
    // The start is a fraction of the clip: 0.5 of a 4 second clip begins at 2 seconds.
    time_ = c ? normalized * c->length : 0.0f;
    // A jump also drops a blend in progress.
    next_ = -1;
    freshCurrent_ = true;
}

void Animator::enterState(std::string_view state) {
    const int s = stateIndex(state);
    if (s < 0) {
        for (const std::string& name : reportedMissing_)
            if (name == state) return;
        reportedMissing_.emplace_back(state);
        diag::warn("animator", "'" + object().path() + "' has no state '" + std::string(state) + "'");
        return;
    }
    // During a blend from A to B, asking for B lets the blend run on, while asking for A cuts back
    // to the start of A.
    if (next_ >= 0 ? next_ == s : current_ == s) return;
    play(state);
}

void Animator::crossFade(std::string_view state, float duration) {
    const int s = stateIndex(state);
    if (s < 0) {
        diag::warn("animator", "'" + object().path() + "' has no state '" + std::string(state) + "'");
        return;
    }
    // Without a duration or a state to blend from, this becomes a plain jump.
    if (duration <= 0.0f || current_ < 0) {
        play(state);
        return;
    }
    // A call during a blend replaces the incoming state and starts the weight again from 0; the
    // outgoing state stays.
    next_ = s;
    nextTime_ = 0.0f;
    fade_ = 0.0f;
    fadeDuration_ = duration;
    freshNext_ = true;
}

// ---- parameters ----

const std::size_t* Animator::param(std::string_view name) const {
    // The quiet lookup: getters and conditions use it, so an unknown name reads as 0 or fails the
    // condition without a log.
    auto it = paramIndex_.find(std::string(name));
    return it == paramIndex_.end() ? nullptr : &it->second;
}

std::size_t* Animator::param(std::string_view name, const char* use) {
    auto it = paramIndex_.find(std::string(name));
    if (it == paramIndex_.end()) {
        diag::warn("animator", std::string(use) + ": '" + object().path() + "' has no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    return &it->second;
}

void Animator::setFloat(std::string_view n, float v) {
    if (std::size_t* i = param(n, "setFloat")) values_[*i] = v;
}
void Animator::setFloat(std::string_view n, float v, float dampTime, float deltaTime) {
    std::size_t* i = param(n, "setFloat");
    if (!i) return;
    if (dampTime <= 0.0f) {
        values_[*i] = v;
        return;
    }
    // Exponential easing: with dampTime 0.1 and a step of 0.1 the value covers about 63% of the
    // remaining gap. Two half steps toward the same value end where one whole step does, so the
    // frame rate does not change the curve.
    values_[*i] += (v - values_[*i]) * (1.0f - std::exp(-std::max(deltaTime, 0.0f) / dampTime));
}
void Animator::setBool(std::string_view n, bool v) {
    if (std::size_t* i = param(n, "setBool")) values_[*i] = v ? 1.0f : 0.0f;
}
void Animator::setInteger(std::string_view n, int v) {
    if (std::size_t* i = param(n, "setInteger")) values_[*i] = static_cast<float>(v);
}
void Animator::setTrigger(std::string_view n) {
    if (std::size_t* i = param(n, "setTrigger")) values_[*i] = 1.0f;
}
void Animator::resetTrigger(std::string_view n) {
    if (std::size_t* i = param(n, "resetTrigger")) values_[*i] = 0.0f;
}
float Animator::getFloat(std::string_view n) const {
    const std::size_t* i = param(n);
    return i ? values_[*i] : 0.0f;
}
bool Animator::getBool(std::string_view n) const { return getFloat(n) != 0.0f; }
// Rounds to the nearest whole number, so 2.6 reads as 3.
int Animator::getInteger(std::string_view n) const { return static_cast<int>(std::lround(getFloat(n))); }

// ---- the state machine ----

bool Animator::conditionsHold(const AnimTransition& t) {
    // All conditions must hold, so an empty list passes. An unknown parameter blocks the
    // transition, even under IfNot.
    for (const AnimCondition& c : t.conditions) {
        const std::size_t* i = param(c.parameter);
        if (!i) return false;
        const float v = values_[*i];
        bool ok = false;
        switch (c.mode) {
            case AnimConditionMode::If: ok = v != 0.0f; break;
            case AnimConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimConditionMode::Greater: ok = v > c.threshold; break;
            case AnimConditionMode::Less: ok = v < c.threshold; break;
            // An exact comparison, which suits whole numbers; a value eased by the damped setFloat
            // may only come near the threshold.
            case AnimConditionMode::Equals: ok = v == c.threshold; break;
            case AnimConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::evaluateTransitions() {
    // Nothing is evaluated during a blend. A trigger set meanwhile keeps its value and can still
    // fire a transition afterwards.
    if (!ctrl_ || current_ < 0 || next_ >= 0) return;
    const std::string& here = ctrl_->states[static_cast<std::size_t>(current_)].name;
    // List order is priority: the first transition that passes is taken and the rest wait for a
    // later update.
    for (const AnimTransition& t : ctrl_->transitions) {
        if (!t.from.empty() && t.from != here) continue;
        // Without this, an any-state transition whose condition stays true would keep re-entering
        // its own target. A transition that names the same state as both ends is still allowed.
        if (t.from.empty() && t.to == here) continue;
        // Counted in passes since the state was entered: on a looping clip an exit time of 0.9
        // also holds at 1.2, not only near the end of a pass.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        // With neither an exit time nor a condition there is nothing to wait for, and the state
        // would be left at once.
        if (!t.hasExitTime && t.conditions.empty()) continue;
        if (!conditionsHold(t)) continue;
        // Triggers are used up by the transition they fire.
        for (const AnimCondition& c : t.conditions)
            if (const std::size_t* i = param(c.parameter))
                for (const AnimParameter& p : ctrl_->parameters)
                    if (p.name == c.parameter && p.type == AnimParamType::Trigger) values_[*i] = 0.0f;
        crossFade(t.to, t.duration);
        return;
    }
}

void Animator::fireEvents(const AnimClip& clip, float from, float to, bool starting) {
    if (clip.events.empty() || clip.length <= 0 || to < from) return;
    float n0 = from / clip.length, n1 = to / clip.length;
    if (!clip.loop) {
        // Past the end both bounds are 1, so the final event does not repeat while the last pose
        // is held.
        n0 = std::min(n0, 1.0f);
        n1 = std::min(n1, 1.0f);
    }
    // Times are in passes. On a 2 second loop, a step from 1.8 to 2.3 covers 0.9 to 1.15; an event
    // at 0.1 is tried at 0.1, which is too early, and at 1.1, which fires. Events go out in list
    // order, not by time.
    for (const AnimEvent& e : clip.events) {
        const float first = clip.loop ? std::floor(n0) : 0.0f;
        const float last = clip.loop ? std::floor(n1) : 0.0f;
        for (float k = first; k <= last; k += 1.0f) {
            const float x = k + e.normalizedTime;
            // The start is excluded and the end included, so an event on the border of two updates
            // fires once. A state just entered also admits its starting point.
            if (!((x > n0 || (starting && x == n0)) && x <= n1)) continue;
            // Every component of the object that has the operation hears it.
            std::vector<Ref<Component>> comps;
            // Held by handle because an operation may destroy a component further down the list,
            // which then resolves to null.
            for (const auto& c : object().components()) comps.emplace_back(c.get());
            bool heard = false;
            for (const Ref<Component>& ref : comps) {
                Component* c = ref.get();
                if (!c) continue;
                const Operation* op = findOperation(c->typeInfo(), e.function, e.argument);
                OpArg arg;
                // A component whose operation cannot take the argument does not count as a
                // receiver.
                if (!op || !coerceArg(op->arg, e.argument, arg)) continue;
                heard = true;
                callOperation(*op, *c, arg);
            }
            if (!heard) diag::warn("animator", "event '" + e.function + "' of clip '" + clip.name + "' has no receiver on '" + object().path() + "'");
        }
    }
}

glm::vec3 Animator::rootTravel(const AnimClip& clip, float from, float to) const {
    const AnimTrack& r = clip.rootPosition;
    if (r.times.empty()) return glm::vec3(0.0f);
    if (!clip.loop || clip.length <= 0) return r.sample(std::min(to, clip.length)) - r.sample(std::min(from, clip.length));
    const float loops = std::floor(to / clip.length) - std::floor(from / clip.length);
    const glm::vec3 perLoop = r.sample(clip.length) - r.sample(0.0f);
    return perLoop * loops + r.sample(clipTime(clip, to)) - r.sample(clipTime(clip, from));
}

// Only y is used, as degrees. Keys are subtracted as plain numbers, so 350 to 370 turns 20 degrees
// while 350 to 10 turns 340 the other way.
float Animator::rootTurn(const AnimClip& clip, float from, float to) const {
    const AnimTrack& r = clip.rootRotation;
    if (r.times.empty()) return 0.0f;
    if (!clip.loop || clip.length <= 0) return r.sample(std::min(to, clip.length)).y - r.sample(std::min(from, clip.length)).y;
    const float loops = std::floor(to / clip.length) - std::floor(from / clip.length);
    return (r.sample(clip.length).y - r.sample(0.0f).y) * loops + r.sample(clipTime(clip, to)).y - r.sample(clipTime(clip, from)).y;
}

SceneObject* Animator::part(const std::string& name) {
    auto it = parts_.find(name);
    if (it != parts_.end() && it->second) return it->second.get();
    std::string path = name;
    // A name the avatar does not list serves as the child path itself.
    if (avatar_)
        if (auto a = avatar_->parts.find(name); a != avatar_->parts.end()) path = a->second;
    SceneObject* o = path.empty() ? &object() : object().find(path);
    // A part not found is stored as null, which fails the cache test above, so it is searched for
    // again and a child added later is picked up.
    parts_[name] = o;
    return o;
}

void Animator::applyPose(float w) {
    struct Value {
        SceneObject* target;
        AnimProperty property;
        glm::vec3 v;
    };
    // Values are blended here before any transform is written. Within the current clip, the first
    // track for a part and property wins.
    std::vector<Value> pose;
    auto gather = [&](int state, float t, bool blendIn) {
        const AnimClip* clip = clipOf(state);
        if (!clip) return;
        const float ct = clipTime(*clip, t);
        for (const AnimTrack& track : clip->tracks) {
            SceneObject* o = part(track.part);
            if (!o) continue;
            const glm::vec3 v = track.sample(ct);
            auto same = std::find_if(pose.begin(), pose.end(), [&](const Value& p) { return p.target == o && p.property == track.property; });
            if (same == pose.end()) {
                // Also reached by a property that only the incoming clip moves: it takes its full
                // value at once, whatever the weight.
                pose.push_back({o, track.property, v});
            } else if (blendIn) {
                if (track.property == AnimProperty::Rotation)
                    same->v = eulerFromQuat(glm::slerp(quatFromEuler(same->v), quatFromEuler(v), w));
                else
                    same->v = glm::mix(same->v, v, w);
            }
        }
    };
    gather(current_, time_, false);
    if (next_ >= 0) gather(next_, nextTime_, true);
    for (const Value& p : pose) {
        Transform& t = p.target->transform();
        switch (p.property) {
            case AnimProperty::Position: t.setLocalPosition(p.v); break;
            case AnimProperty::Rotation: t.setLocalRotation(quatFromEuler(p.v)); break;
            case AnimProperty::Scale: t.setLocalScale(p.v); break;
        }
    }
}

void Animator::update(float dt) {
    if (!ctrl_ || current_ < 0) return;
    dt *= speed;
    lastDt_ = dt;
    // Runs before the clocks move, so exit times are judged on the last update's time and a blend
    // started here already advances in this update.
    evaluateTransitions();
    glm::vec3 travel(0.0f);
    float turn = 0.0f;
    const float before = time_;
    time_ += dt * stateSpeed(current_);
    if (const AnimClip* c = clipOf(current_)) {
        fireEvents(*c, before, time_, freshCurrent_);
        travel = rootTravel(*c, before, time_);
        turn = rootTurn(*c, before, time_);
    }
    freshCurrent_ = false;
    float w = 0.0f;
    if (next_ >= 0) {
        const float nb = nextTime_;
        nextTime_ += dt * stateSpeed(next_);
        fade_ += dt;
        // The share of the incoming state: 0.1 seconds into a 0.4 second fade gives 0.25. The
        // animator's speed scales the fade, a state's own speed does not.
        w = fadeDuration_ > 0 ? std::clamp(fade_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
        glm::vec3 nextTravel(0.0f);
        float nextTurn = 0.0f;
        if (const AnimClip* c = clipOf(next_)) {
            fireEvents(*c, nb, nextTime_, freshNext_);
            nextTravel = rootTravel(*c, nb, nextTime_);
            nextTurn = rootTurn(*c, nb, nextTime_);
        }
        freshNext_ = false;
        // Only motion is weighted; events of both clips fire in full during a blend.
        travel = glm::mix(travel, nextTravel, w);
        turn = turn + (nextTurn - turn) * w;
        if (w >= 1.0f) {
            // The incoming state keeps its clock, so its clip runs on without a jump. The weight
            // returns to 0 because applyPose now finds that state as the current one.
            current_ = next_;
            time_ = nextTime_;
            next_ = -1;
            w = 0.0f;
        }
    }
    // Tested again because an operation called by an event may have removed the controller.
    if (ctrl_) applyPose(w);
    // Travel is turned by the rotation the body has before this update's turn is added.
    deltaPosition_ = transform().rotation() * travel;
    deltaRotation_ = glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0));
    moveRoot();
}

void Animator::moveRoot() {
    // Every other component hears of the update; any that overrides the hook takes it over.
    std::vector<Ref<Component>> comps;
    for (const auto& c : object().components())
        if (c.get() != this) comps.emplace_back(c.get());
    bool takenOver = false;
    // The call stands before the || so that it is made for each component; the other way round,
    // the first taker would silence the rest.
    for (const Ref<Component>& ref : comps)
        if (Component* c = ref.get()) takenOver = c->deliverAnimatorMove() || takenOver;
    // Comes before the applyRootMotion test, so a component can take the motion over whatever that
    // flag says.
    if (takenOver) return;
    if (!applyRootMotion) return;
    Transform& t = transform();
    Rigidbody* rb = object().getComponent<Rigidbody>();
    // The travel is divided by the step below, so a step of 0 must not enter here; such a body
    // goes to the last branch.
    if (rb && !rb->isKinematic() && lastDt_ > 0.0f) {
        // A simulated body walks by velocity so it still collides; gravity keeps its vertical part.
        const glm::vec3 v = deltaPosition_ / lastDt_;
        rb->setVelocity(glm::vec3(v.x, rb->velocity().y, v.z));
        rb->moveRotation(deltaRotation_ * t.rotation());
    } else if (rb && rb->isKinematic()) {
        rb->movePosition(t.position() + deltaPosition_);
        rb->moveRotation(deltaRotation_ * t.rotation());
    } else {
        // Normalised so that rounding does not build up in a rotation multiplied again each
        // update.
        t.setPositionAndRotation(t.position() + deltaPosition_, glm::normalize(deltaRotation_ * t.rotation()));
    }
}

void registerAnimationTypes(Registry& r) {
    if (r.find("Animator")) return;  // the app and tests may both ask
    r.add<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("avatar", &Animator::avatar)
        .field("speed", &Animator::speed)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

}  // namespace platform
