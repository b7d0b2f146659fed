// LevelLink: finding the level controller of the running scene.
#include "combat/level_link.h"

#include "platform/core/scene.h"

namespace combat {

platform::SceneObject* levelController(const platform::Scene& scene) { return scene.findWithTag("manager"); }

LevelLink* levelLink(const platform::Scene& scene) {
    platform::SceneObject* manager = levelController(scene);
    return manager ? manager->getComponent<LevelLink>() : nullptr;
}

}  // namespace combat
