// Autoplay: a bot that plays the current level the way a player does. It reads what a player
// sees (the active form, the camera's view, the HUD, the things the minimap marks), works out
// the way to win (the coin goal or every beacon) and the next thing to go for, finds a way there
// over the city's RoadGraph, and drives the forms with the same virtual axes and buttons a player
// holds; it presses Start on the briefing, the form buttons and the end panels' buttons as
// clicks. No teleports, no writes to the level: only input.
//
// Wiring (the app, with --autoplay): add it after the InputSystem and before the UISystem (so it
// sees the last frame's crosshairs before the UI clears them); it works the same headless and in
// a window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "autoplay/navgraph.h"
#include "autoplay/pilot.h"
#include "autoplay/planner.h"
#include "autoplay/sight.h"
#include "platform/core/engine_system.h"
#include "platform/core/scene_object.h"

class levelmanager;

namespace platform {
class InputSystem;
class UISystem;
class Button;
}  // namespace platform

namespace autoplay {

// The bot's own hand on the virtual axes and buttons (apart from the devices, scripts and the
// touch controls, which feed from kTouchBase up).
inline constexpr int kSource = 60;

struct Settings {
    bool oneLevel = false;          // end the run once the level's end panel has shown
    double briefingSeconds = 1.5;   // real seconds on the briefing before pressing Start
    double panelSeconds = 3.0;      // real seconds on an end panel before Next level / Restart
    double quitSeconds = 1.0;       // oneLevel: real seconds on the end panel before quitting
};

class Autoplay : public platform::EngineSystem {
public:
    Autoplay(platform::InputSystem& input, platform::UISystem& ui, Settings settings = {});

    void frameBegin(platform::Engine& engine) override;
    void sceneUnloading(platform::Engine& engine, platform::Scene& scene) override;
    void sceneActivated(platform::Engine& engine, platform::Scene& scene) override;

    // What the bot saw and is after this frame (tests, the bench).
    const Sight& sight() const { return sight_; }
    const Objective& objective() const { return objective_; }
    const Track& track() const { return track_; }
    const NavGraph& graph() const { return graph_; }
    Way way() const { return way_; }

    // Without a level controller (a test map): takes `body`, driven as form `form` (the level
    // controller's indices), to `goal` over the scene's RoadGraph, from the next frame on.
    void driveTo(platform::ObjectRef body, int form, glm::vec3 goal);
    bool arrived() const { return arrived_; }

private:
    enum class Phase { Idle, Briefing, Playing, Ended };

    platform::InputSystem& input_;
    platform::UISystem& ui_;
    Settings settings_;

    Phase phase_ = Phase::Idle;
    double phaseSince_ = 0.0;  // real time the phase began
    bool graphBuilt_ = false;
    bool mapNoted_ = false;  // the "map" line written for this scene
    NavGraph graph_;
    std::vector<Hazard> ramps_;  // the ramps' boxes: the car drives round them in the next lane
    Sight sight_;
    Objective objective_;
    Way way_ = Way::Coins;
    Track track_;
    Mover trackMover_ = Mover::Ground;
    int trackForm_ = -1;
    double nextThink_ = 0.0;
    double nextWhere_ = 0.0;
    double nextRoute_ = 0.0;
    double lastSwitch_ = -100.0;
    std::string pendingSwitch_;
    bool panelPressed_ = false;
    bool quitAsked_ = false;
    // driveTo
    platform::ObjectRef manualBody_;
    int manualForm_ = -1;
    glm::vec3 goal_{0.0f};
    bool arrived_ = false;

    // Getting unstuck.
    glm::vec3 stuckFrom_{0.0f};
    double stuckCheck_ = 0.0;
    int stuckCount_ = 0;
    int recoveries_ = 0;
    double recoverUntil_ = 0.0;
    Controls recovery_;
    double flippedSince_ = -1.0;
    bool righting_ = false;  // took off to level a car on its side (or out of a wedge); lands once upright, away
    int stuckHere_ = 0;      // stuck this many times in a row at one place
    glm::vec3 stuckAt_{1e9f};
    std::vector<platform::ObjectRef> skip_;
    std::vector<double> skipUntil_;
    platform::ObjectRef lastObjective_;
    Controls last_;

    // Fighting: the finger on a held fire button, the next shot of a pressed one.
    platform::ObjectRef fingerOn_;
    glm::vec2 fingerAt_{0.0f};
    double fingerUp_ = -100.0;  // real time the finger last came off
    double nextShot_ = 0.0;
    int rack_ = 0;
    platform::ObjectRef fireTarget_;
    bool holding_ = false;       // this frame the fight holds the form where it is (not stuck)
    int fireTargetHp_ = 0;       // its hit points when they last went down
    double fireProgress_ = 0.0;  // game time they last went down (or the fight began)
    int lastHitPoints_ = 0;
    double hurtAt_ = -100.0;  // game time the hit points last went down

    void reset();
    void buildGraph(platform::Scene& scene);
    void release();
    void apply(const Controls& c, int form);
    void enter(Phase p, platform::Engine& engine);

    void briefing(platform::Engine& engine, levelmanager& lm);
    void playing(platform::Engine& engine, levelmanager& lm);
    void ended(platform::Engine& engine, levelmanager& lm);
    void manual(platform::Engine& engine);

    void think(platform::Engine& engine, levelmanager& lm);
    void chooseForm(platform::Engine& engine, levelmanager& lm);
    bool needsAir(glm::vec3 goal) const;
    // The objective is one of the level's buildings to bring down.
    bool goingForBuilding() const;
    // The coins that follow `first` along its trail, nearest-next, at most `count`.
    std::vector<glm::vec3> trail(const Objective& first, int count) const;
    // A route to `goal`, then on through `then` (the coins that follow it along a trail).
    void routeTo(platform::Engine& engine, glm::vec3 goal, int form, const std::vector<glm::vec3>& then = {});
    Controls steer(platform::Engine& engine, int form, const platform::SceneObject& body);
    Controls unstick(platform::Engine& engine, const Controls& wanted, int form);
    // A fall zone within a few metres behind the car (where backing off would take it).
    bool fallZoneBehind() const;
    // Aims at and fires on the nearest enemy in sight: the hands turned toward it when near,
    // the fire button held (or pressed) while the weapon bears on it.
    Controls fight(platform::Engine& engine, levelmanager& lm, int form, const platform::SceneObject& body, const Controls& wanted);
    // Puts the bot's finger on (or takes it off) the touch button feeding `button` under `root`.
    void touch(platform::SceneObject* root, const std::string& button, bool held);
    void forget(double now);
    bool skipped(const platform::ObjectRef& o) const;

    // Presses the first active button under `root` bound to operation `op`; false if none.
    bool pressButton(platform::Engine& engine, platform::SceneObject* root, const std::string& op);
    void note(platform::Engine& engine, const std::string& what, const std::function<void(nlohmann::json&)>& more = {});
};

// The lane a ground form keeps: each corner of a way moved `side` metres to the right of the
// way in and out (a road's right-hand lane); the first point (where the form stands) and the
// last (the goal) stay where they are.
std::vector<glm::vec3> keepRight(glm::vec3 start, const std::vector<glm::vec3>& points, float side);

}  // namespace autoplay
