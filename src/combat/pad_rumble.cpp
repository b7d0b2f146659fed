// Pad rumble: how hard and how long for a hit and for a blast nearby.
#include "combat/pad_rumble.h"

#include <algorithm>

#include "combat/combat_trace.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"

namespace combat {

namespace {

void rumble(platform::Engine& engine, const char* why, float strength, double seconds) {
    platform::InputSystem* input = engine.system<platform::InputSystem>();
    if (!input || !input->rumble(strength, seconds)) return;
    traceCombat(engine, "rumble", [&](nlohmann::json& j) {
        j["why"] = why;
        j["strength"] = strength;
        j["seconds"] = seconds;
    });
}

}  // namespace

void rumbleForHit(platform::Engine& engine, int damage) {
    if (damage <= 0) return;
    // A rifle round is a tap, a missile (several hundred points) a full kick.
    rumble(engine, "hit", std::min(1.0f, 0.3f + static_cast<float>(damage) / 500.0f), 0.2);
}

void rumbleForBlast(platform::Engine& engine, glm::vec3 centre, float radius) {
    if (radius <= 0.0f) return;
    // The active form is the one "Player" object in the hierarchy (the others are off).
    const platform::SceneObject* player = engine.scene().findWithTag("Player");
    if (!player) return;
    const float felt = radius * kBlastFeltRadii;
    const float d = glm::length(player->transform().position() - centre);
    if (d >= felt) return;
    rumble(engine, "blast", 0.9f * (1.0f - d / felt), 0.4);
}

}  // namespace combat
