// Particle presets: the game's stock effects, tuned to read well at street scale.
#include "platform/render/particles.h"

namespace platform {

// Resets the output to the struct defaults, then overwrites the fields that make up the named
// effect, so a field a branch leaves out, such as the particle cap, keeps its default. Names match
// exactly, and an unknown one returns false with the output already reset to defaults. Looping
// effects work by rate and one-shot effects by a single burst. ParticleSystem::applyPreset calls
// this and copies the result field by field into an emitter.
bool particlePreset(const std::string& name, ParticleSettings& s) {
    s = ParticleSettings{};
    if (name == "fire") {
        // Rate times lifetime gives the steady population: 60 * 0.8 is about 48 live particles,
        // far below the default cap of 500.
        s.rate = 60; s.lifetime = 0.8f; s.startSpeed = 1.4f; s.spread = 12; s.radius = 0.25f;
        s.size = 0.7f; s.endSize = 0.15f; s.gravity = -2.0f;
        s.startColor = {1.0f, 0.62f, 0.12f, 1.0f}; s.endColor = {0.85f, 0.12f, 0.02f, 0.0f};
        s.additive = true;
    } else if (name == "smoke") {
        s.rate = 14; s.lifetime = 3.0f; s.startSpeed = 1.0f; s.spread = 20; s.radius = 0.3f;
        s.size = 0.6f; s.endSize = 2.4f; s.gravity = -0.6f; s.drag = 0.4f;
        s.startColor = {0.3f, 0.3f, 0.32f, 0.55f}; s.endColor = {0.55f, 0.55f, 0.58f, 0.0f};
        // Must be written out, because the default is additive.
        s.additive = false;
    } else if (name == "sparks") {
        // With rate 0 and no loop, the 40 particles of the opening burst are all there is; they
        // live 0.6 s, outlasting the 0.3 s cycle.
        s.loop = false; s.duration = 0.3f; s.rate = 0; s.burst = 40; s.lifetime = 0.6f;
        s.startSpeed = 6.0f; s.spread = 70; s.size = 0.1f; s.endSize = 0.03f; s.gravity = 9.81f;
        s.startColor = {1.0f, 0.92f, 0.55f, 1.0f}; s.endColor = {1.0f, 0.35f, 0.0f, 0.0f};
        s.additive = true;
    } else if (name == "nitro") {
        s.rate = 120; s.lifetime = 0.25f; s.startSpeed = 6.0f; s.spread = 6; s.radius = 0.05f;
        s.size = 0.35f; s.endSize = 0.05f;
        s.startColor = {0.45f, 0.75f, 1.0f, 1.0f}; s.endColor = {0.15f, 0.2f, 1.0f, 0.0f};
        s.additive = true;
    } else if (name == "dust") {
        s.rate = 20; s.lifetime = 1.2f; s.startSpeed = 1.2f; s.spread = 60; s.radius = 0.3f;
        s.size = 0.3f; s.endSize = 1.1f; s.gravity = 0.3f; s.drag = 1.0f;
        s.startColor = {0.62f, 0.54f, 0.42f, 0.5f}; s.endColor = {0.62f, 0.56f, 0.46f, 0.0f};
        s.additive = false;
    } else if (name == "coinburst") {
        s.loop = false; s.duration = 0.2f; s.rate = 0; s.burst = 25; s.lifetime = 0.8f;
        s.startSpeed = 5.0f; s.spread = 50; s.size = 0.22f; s.endSize = 0.05f; s.gravity = 6.0f;
        s.startColor = {1.0f, 0.86f, 0.2f, 1.0f}; s.endColor = {1.0f, 0.6f, 0.0f, 0.0f};
        s.additive = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
