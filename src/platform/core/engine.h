// Engine: runs the frame loop over the current scene, owns the clock, the
// scheduler, the routines, the engine systems and the scene build list.
//
// Frame order: physics steps due (behaviours' physics hooks, then the physics
// system and its events), frame steps, scheduled calls due, routines resumed,
// animation, late frame steps, deferred destroys, scene activation, render.
// Pending starts run before the physics steps and before the frame steps.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine_system.h"
#include "platform/core/game_time.h"
#include "platform/core/routine_runner.h"
#include "platform/core/scene.h"
#include "platform/core/scene_load.h"
#include "platform/core/scheduler.h"

namespace platform {

class KeyValueStore;
class AnalyticsLog;
class AdService;
class NetworkService;
class UrlOpener;
class AppControl;
class Trace;
class ContentLibrary;

// The services the game reaches through the engine. `ads` may be null (no advertising).
struct EngineServices {
    KeyValueStore* store = nullptr;
    AnalyticsLog* analytics = nullptr;
    AdService* ads = nullptr;
    NetworkService* network = nullptr;
    UrlOpener* url = nullptr;
    AppControl* app = nullptr;
    Trace* trace = nullptr;  // may be null
};

struct BuildListEntry {
    std::string name;  // "mainmenu"
    std::string file;  // path under the content folder: "scenes/mainmenu.json"
};

class Engine {
public:
    Engine(ContentLibrary& content, EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();          // the running engine (one per process at a time)
    static bool hasCurrent();

    GameTime& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    Scene& scene() { return *scene_; }
    ContentLibrary& content() { return content_; }
    const EngineServices& services() const { return services_; }
    // Puts other services in place (a menu's demo round plays on a store and analytics of its
    // own); the caller keeps the ones it replaces alive and puts them back.
    void setServices(const EngineServices& services) { services_ = services; }
    KeyValueStore& store() { return *services_.store; }

    void setTimeScale(double scale);  // traced

    // ---- scenes ----
    void setBuildList(std::vector<BuildListEntry> list) { buildList_ = std::move(list); }
    const std::vector<BuildListEntry>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const;  // -1 if not in the list
    // Builds the first scene now; false with a message when its content is bad.
    bool startWith(std::string_view sceneName, std::string* error);
    // Builds an already parsed scene now (tests and tools); false with a message when bad.
    bool startWithParsed(std::string_view sceneName, std::shared_ptr<ParsedScene> parsed, std::string* error) {
        return activate(std::string(sceneName), std::move(parsed), error);
    }
    // Replaces the current scene at the end of this frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Starts an asynchronous load with held activation.
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    // Scenes may also be any file in content/scenes/ by name (for development scenes).
    std::string sceneFileFor(std::string_view name) const;

    // ---- frames ----
    void step(double realSeconds);               // one frame
    void stepFrames(int frames, double realSeconds);  // deterministic stepping for tests
    bool quitRequested() const;

    // ---- systems ----
    template <class S>
    S& addSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        systemIndex_[std::type_index(typeid(S))] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* system() const {
        auto it = systemIndex_.find(std::type_index(typeid(S)));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // ---- checkpoints (recordings start from one) ----
    // Told the scene's name each time a scene is about to be built: the outgoing scene is gone
    // (torn down, its scheduled calls dropped) and nothing of the new one exists yet, so what
    // is left is what outlives scenes: the state a recording can start from.
    void setSceneStartObserver(std::function<void(const std::string& scene)> observer) { sceneStartObserver_ = std::move(observer); }
    // What outlives scenes, as one JSON object: the clock, the random numbers and each
    // system's own state (EngineSystem::saveState). False, with the reason, while a scheduled
    // call or a routine is pending: such a moment cannot be started from.
    bool saveState(nlohmann::json& out, std::string* why = nullptr) const;
    // Puts a saved state back; false with a one-line message when it is not one.
    bool restoreState(const nlohmann::json& in, std::string* error);

    // ---- tracing (no-ops without a trace) ----
    // Writes a `kind` line whose fields `fill` sets; fill runs only while a trace is open.
    void trace(std::string_view kind, const std::function<void(nlohmann::json&)>& fill) const;
    void traceActivation(const SceneObject& object, bool active);

private:
    ContentLibrary& content_;
    EngineServices services_;
    GameTime time_;
    Scheduler scheduler_;
    RoutineRunner routines_{time_};
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    std::vector<BuildListEntry> buildList_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::string pendingSyncLoad_;
    std::shared_ptr<ParsedScene> currentParsed_;  // the scene's file: its own templates live in it
    std::function<void(const std::string&)> sceneStartObserver_;

    void processSceneLoads();
    bool activate(const std::string& sceneName, std::shared_ptr<ParsedScene> parsed, std::string* error);
    std::shared_ptr<SceneLoad> failedLoad(std::string name, std::string error);
};

// The running engine; shorthand for Engine::current().
inline Engine& engine() { return Engine::current(); }

}  // namespace platform
