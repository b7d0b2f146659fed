// LevelLink: what a unit asks of the level it fights in. The level controller (src/level/,
// above this layer) implements it; combat finds it on the active object tagged "manager" and
// calls the controller's other operations (coinscount, failcall) by name.
#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace combat {

class LevelLink {
public:
    virtual ~LevelLink() = default;
    // The level's coin pop-up (the controller's `enemycoins`); null when it has none.
    virtual platform::SceneObject* coinPopup() const = 0;
    // The form the player drives now (the controller's `currentplayer`); null before the start.
    virtual platform::SceneObject* currentPlayer() const = 0;
    // The live level's target counter (answers deadcounter / deadcounterextra); null when none.
    virtual platform::SceneObject* targetCounter() const = 0;
};

// The level controller's object: the first active object tagged "manager"; null when none.
platform::SceneObject* levelController(const platform::Scene& scene);
// Its LevelLink; null without a controller or when it does not implement one.
LevelLink* levelLink(const platform::Scene& scene);

}  // namespace combat
