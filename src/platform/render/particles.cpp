// ParticleSystem: emission, integration and colour/size over life.
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"
#include "platform/services/log.h"

namespace platform {

// Runs one emitter on the CPU: it fills its settings from a preset, registers with the render
// world, and each frame ages, moves, removes and emits particles. onCreate applies the preset and
// onEnable registers and may start playing; since play() emits the burst at once, the settings
// have to be in place by then. onFrame passes the frame time to simulate(), which is where
// continuous emission happens. The slot number ties the emitter to its render world entry, and
// both disabling and destruction remove that entry.
ParticleSystem::~ParticleSystem() { RenderWorld::instance().particles.remove(slot_); }

// Live particles stay, so a restart adds its burst to them. Before the object is created emit()
// does nothing, so such a call sets the playing flag but produces no burst.
void ParticleSystem::play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    emit(burst);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() {
    playing_ = false;
    particles_.clear();
}

namespace {
// Compares by value, so a field authored to exactly its default counts as unset: a "fire" emitter
// with rate 10 ends up with 60.
template <class V>
void fillDefault(V& field, const V& defaultValue, const V& presetValue) {
    if (field == defaultValue) field = presetValue;
}
}  // namespace

// Fields moved off their defaults by an earlier preset count as authored: "smoke" after "fire"
// keeps rate 60 but takes drag 0.4, which "fire" left at 0. A new setting needs its own line here,
// or presets cannot reach it.
bool ParticleSystem::applyPreset(const std::string& name) {
    ParticleSettings p;
    if (!particlePreset(name, p)) return false;
    const ParticleSettings d;
    ParticleSettings& s = *this;
    fillDefault(s.playOnAwake, d.playOnAwake, p.playOnAwake);
    fillDefault(s.loop, d.loop, p.loop);
    fillDefault(s.duration, d.duration, p.duration);
    fillDefault(s.rate, d.rate, p.rate);
    fillDefault(s.burst, d.burst, p.burst);
    fillDefault(s.lifetime, d.lifetime, p.lifetime);
    fillDefault(s.startSpeed, d.startSpeed, p.startSpeed);
    fillDefault(s.spread, d.spread, p.spread);
    fillDefault(s.radius, d.radius, p.radius);
    fillDefault(s.size, d.size, p.size);
    fillDefault(s.endSize, d.endSize, p.endSize);
    fillDefault(s.gravity, d.gravity, p.gravity);
    fillDefault(s.drag, d.drag, p.drag);
    fillDefault(s.startColor, d.startColor, p.startColor);
    fillDefault(s.endColor, d.endColor, p.endColor);
    fillDefault(s.additive, d.additive, p.additive);
    fillDefault(s.maxParticles, d.maxParticles, p.maxParticles);
    return true;
}

// A xorshift step, which needs a non-zero state. The low 24 bits over 2^24 fit a float exactly, so
// the result is at least 0 and below 1. Each system starts from the same state, so equal emitters
// draw equal sequences.
float ParticleSystem::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::emit(int count) {
    if (count <= 0 || !wasCreated()) return;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rot = t.rotation();
    // A spread of 0 gives cosine 1, so every direction is straight up; 180 gives -1, which opens
    // the cap to the whole sphere.
    const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        // At the cap the rest of the batch is dropped, not queued for later; a negative cap counts
        // as 0.
        if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
        // A direction uniform over the spherical cap around local +y.
        const float cy = 1.0f - random01() * (1.0f - cosSpread);
        // Rounding can push the difference just below zero, and the square root would then be NaN.
        const float sy = std::sqrt(std::max(0.0f, 1.0f - cy * cy));
        const float phi = glm::two_pi<float>() * random01();
        const glm::vec3 dir = rot * glm::vec3(sy * std::cos(phi), cy, sy * std::sin(phi));
        glm::vec3 offset(0.0f);
        if (radius > 0.0f) {
            offset = glm::vec3(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1) * radius;
        }
        Particle p;
        p.position = origin + offset;
        p.velocity = dir * startSpeed;
        // The floor of one millisecond keeps colorOf and sizeOf from dividing by zero.
        p.lifetime = std::max(1e-3f, lifetime);
        particles_.push_back(p);
        ++emitted_;
    }
}

void ParticleSystem::simulate(float dt) {
    // A zero step changes nothing, so a frame without elapsed game time freezes both motion and
    // emission.
    if (dt <= 0.0f) return;
    // Age and move the living; the dead are removed in place.
    const glm::vec3 g(0.0f, -gravity, 0.0f);
    // Clamped at 0 because a large drag times step would otherwise turn the velocity around. Drag
    // 1 with a step of 0.1 keeps 0.9 of the speed.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    std::size_t alive = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        // The write index never passes the read position, so a survivor only overwrites a slot
        // already handled, and the order is kept.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    // Comes after the movement so that particles already out finish their lives once emission
    // stops.
    if (!playing_) return;
    cycleTime_ += dt;
    float emitTime = dt;
    if (cycleTime_ >= duration) {
        if (loop) {
            // A new cycle: its burst, then the rest of the step's emission.
            cycleTime_ = std::fmod(cycleTime_, std::max(1e-3f, duration));
            emit(burst);
        } else {
            // Counts only the part of the step inside the cycle: with duration 0.3, a step of 0.02
            // that reaches 0.31 emits for 0.01. The floor of 0 covers a duration shortened while
            // playing.
            emitTime = std::max(0.0f, dt - (cycleTime_ - duration));
            playing_ = false;
        }
    }
    // The fraction is carried between steps, or low rates would never emit. At rate 14 and steps
    // of 0.05 the sum goes 0.7, then 1.4, which emits one particle and carries 0.4.
    emitCarry_ += rate * emitTime;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    // New particles come after the movement loop, so they stay at their start point until the next
    // step.
    emit(n);
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return size + (endSize - size) * t;
}

// An unknown preset is only logged; the authored settings stay as they are and the emitter still
// works.
void ParticleSystem::onCreate() {
    if (!preset.empty() && !applyPreset(preset))
        diag::error("render", "ParticleSystem on '" + object().path() + "': no preset '" + preset + "'");
}

void ParticleSystem::onEnable() {
    RenderWorld::instance().particles.add(*this, slot_);
    if (playOnAwake) play();
}

// Clearing also drops the live particles, so enabling again starts from an empty emitter.
void ParticleSystem::onDisable() {
    RenderWorld::instance().particles.remove(slot_);
    clear();
}

void ParticleSystem::onFrame() { simulate(static_cast<float>(scene().engine().time().deltaTime())); }

}  // namespace platform
