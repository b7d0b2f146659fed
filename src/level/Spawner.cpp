// Spawner: counts by tag every frame; the interval is in frames, so the rate follows the
// frame rate.
#include "level/Spawner.h"

#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/log.h"

// Tops up a population of template copies around the spawner. Start reads the template's tag; each
// frame then counts the objects carrying it and spawns one copy when there is room and enough
// frames have passed.
void Spawner::registerType(platform::Registry& r) {
    r.add<Spawner>("Spawner")
        .field("Objectman", &Spawner::Objectman)
        .field("timeSpawn", &Spawner::timeSpawn)
        .field("timeSpawnMax", &Spawner::timeSpawnMax)
        .field("enemyCount", &Spawner::enemyCount)
        .field("radiun", &Spawner::radiun);
}

void Spawner::onStart() {
    // The marker that shows where the spawner stands in the editor is not for play.
    if (auto* marker = object().getComponent<platform::MeshRenderer>()) marker->setEnabled(false);
    if (const platform::Template* t = Objectman.get())
        tag_ = t->tag();
    else
        platform::diag::warn("Spawner", "'" + object().path() + "' has no Objectman template; it spawns nothing");
}

void Spawner::onFrame() {
    if (!Objectman) return;
    const auto count = static_cast<float>(scene().countWithTag(tag_));
    // Frames are counted even while the population is full, so a place freed after a long wait is
    // refilled at once.
    timeSpawn += 1.0f;
    if (!(enemyCount > count && timeSpawn >= static_cast<float>(interval()))) return;
    const int rx = platform::Random::range(-radiun, radiun);
    const int rz = platform::Random::range(-radiun, radiun);
    const glm::vec3 at = transform().position() + glm::vec3(float(rx), kDropHeight, float(rz));
    if (platform::SceneObject* copy = platform::instantiate(Objectman, at, glm::quat(1, 0, 0, 0))) {
        // Only x takes the random scale; y and z take the copy's original x, so the copies differ
        // in length but not in thickness.
        const int s = platform::Random::range(kScaleMin, kScaleMax);
        const float x = copy->transform().localScale().x;
        copy->transform().setLocalScale({float(s), x, x});
    }
    timeSpawn = 0.0f;
}
