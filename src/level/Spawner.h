// Spawner: keeps a population of copies of a template topped up around a point: crates or
// drones dropping into a plaza, one every few frames while there are fewer than the limit.
#pragma once

#include <string>

#include "platform/content/field_codec.h"
#include "platform/core/component.h"

namespace platform {
class Registry;
}

class Spawner : public platform::Component {
public:
    static constexpr int kDefaultInterval = 10;  // frames, when timeSpawnMax is 0 or less
    static constexpr float kDropHeight = 20.0f;  // copies appear this far above the spawner
    static constexpr int kScaleMin = 5;          // a copy's x scale: kScaleMin..kScaleMax - 1
    static constexpr int kScaleMax = 20;

    platform::TemplateRef Objectman;  // what is spawned; its tag names the population counted
    float timeSpawn = 0.0f;           // frames since the last spawn
    int timeSpawnMax = 0;             // frames between spawns (0 or less: 10)
    float enemyCount = 0.0f;          // spawns only while fewer objects carry the tag
    int radiun = 0;                   // horizontal scatter, whole units either way

    // The frames between spawns this spawner uses.
    int interval() const { return timeSpawnMax > 0 ? timeSpawnMax : kDefaultInterval; }

    void onStart() override;
    void onFrame() override;

    static void registerType(platform::Registry& r);

private:
    std::string tag_;  // Objectman's tag, read at start
};
