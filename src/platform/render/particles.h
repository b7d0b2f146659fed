// ParticleSystem: CPU-simulated particles in game time, drawn as camera-facing
// billboards. Particles live in world space once emitted, so a moving emitter
// leaves a trail. Emission goes along the object's +y within a cone of `spread`.
//
// Presets ("fire", "smoke", "sparks", "nitro", "dust", "coinburst") fill every
// field that is still at its default; fields authored to other values win.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform {

// Every tunable of an emitter (the authored fields, under the same names).
struct ParticleSettings {
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1.0f;    // seconds of emission per cycle
    float rate = 10.0f;       // particles per second while emitting
    int burst = 0;            // particles at once at the start of each cycle
    float lifetime = 1.0f;    // seconds each particle lives
    float startSpeed = 2.0f;  // metres per second
    float spread = 15.0f;     // half-angle of the emission cone, degrees
    float radius = 0.0f;      // particles start anywhere within this sphere
    float size = 0.5f;        // billboard width at birth, metres
    float endSize = 0.5f;     // width at death
    float gravity = 0.0f;     // downward acceleration, m/s^2 (negative rises)
    float drag = 0.0f;        // fraction of speed lost per second
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool additive = true;     // additive glow; false: alpha blended
    int maxParticles = 500;
};

// The preset of that name; false when there is none.
bool particlePreset(const std::string& name, ParticleSettings& out);

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Component, public ParticleSettings {
public:
    ~ParticleSystem() override;

    std::string preset;  // "preset": a preset name, applied when the object is created

    // Starts (or restarts) emission: a new cycle with its burst.
    void play();
    // Stops emitting; live particles finish their lives.
    void stop();
    // Stops emitting and removes every particle.
    void clear();
    // True while emitting.
    bool isPlaying() const { return playing_; }
    // True while emitting or while any particle is alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }

    // Applies a preset now (fields at their defaults take the preset's values).
    bool applyPreset(const std::string& name);
    // Advances the simulation by dt seconds of game time (the frame step calls it).
    void simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's colour and size for its age.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    // Total particles emitted since the first Play (for tests and the overlay).
    std::uint64_t emittedCount() const { return emitted_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::uint64_t emitted_ = 0;
    std::uint32_t rng_ = 0x9e3779b9u;
    int slot_ = -1;

    void emit(int count);
    float random01();
};

}  // namespace platform
