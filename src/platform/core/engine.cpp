// Engine: the frame loop, scene loading with held activation, tracing.
#include "platform/core/engine.h"

#include <cassert>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/content/content_library.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/services/trace.h"
#include "platform/content/content_name.h"

namespace platform {

namespace {
// Runs the game frame by frame over one current scene and swaps that scene near the end of a
// frame. step() drives the clock, behaviours, systems, scheduler and routines in a fixed order,
// and load requests wait for processSceneLoads() at its end. Both those loads and the first scene
// go through activate(), which checks the parsed content before it touches the outgoing scene, so
// refused content leaves the current scene in place. This pointer, set by the constructor, is what
// Engine::current() returns.
Engine* g_current = nullptr;
}

Engine::Engine(ContentLibrary& content, EngineServices services) : content_(content), services_(services) {
    assert(!g_current && "only one engine may run at a time");
    g_current = this;
    // An empty, unnamed scene exists from the start, so scene() has something to return before the
    // first load.
    scene_ = std::make_unique<Scene>(*this, "");
}

Engine::~Engine() {
    scene_->teardown();  // behaviours' disabled and destroyed callbacks still see the engine
    scene_.reset();
    routines_.stopEverything();
    systems_.clear();
    // Cleared last, so that whatever runs during the steps above, system destructors included, can
    // still call current().
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

void Engine::setTimeScale(double scale) {
    const double before = time_.timeScale();
    time_.setTimeScale(scale);
    // Compares what the clock holds before and after, not the requested scale, so a request that
    // changes nothing writes no trace line.
    if (time_.timeScale() != before)
        trace("time_scale", [&](nlohmann::json& j) { j["scale"] = time_.timeScale(); });
}

void Engine::trace(std::string_view kind, const std::function<void(nlohmann::json&)>& fill) const {
    Trace* t = services_.trace;
    if (!t || !t->isOpen()) return;
    nlohmann::json fields = nlohmann::json::object();
    if (fill) fill(fields);
    t->record(kind, std::move(fields));
}

void Engine::traceActivation(const SceneObject& object, bool active) {
    trace("activation", [&](nlohmann::json& f) {
        f["object"] = object.path();
        f["active"] = active;
    });
}

// ---- scenes ----

int Engine::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns a path relative to the content root, or an empty string when nothing matches. The build
// list comes first, and its file is returned without a look at the disk. Any other name, say
// "test1", becomes "scenes/test1.json" only if that file exists.
std::string Engine::sceneFileFor(std::string_view name) const {
    const int index = buildIndexOf(name);
    if (index >= 0) return buildList_[static_cast<std::size_t>(index)].file;
    const std::string n(name);
    // Development scenes: any file in content/scenes/ by name, never a path outside it.
    if (!isSafeContentName(n)) return {};
    const std::string rel = "scenes/" + n + ".json";
    return std::filesystem::exists(content_.root() / rel) ? rel : std::string();
}

bool Engine::startWith(std::string_view sceneName, std::string* error) {
    const std::string file = sceneFileFor(sceneName);
    if (file.empty()) {
        if (error) *error = "no scene named \"" + std::string(sceneName) + "\" (not in the build list nor in " + (content_.root() / "scenes").string() + ")";
        return false;
    }
    trace("scene_load", [&](nlohmann::json& f) {
        f["scene"] = std::string(sceneName);
        f["async"] = false;
    });
    return activate(std::string(sceneName), content_.parseFile(file), error);
}

bool Engine::activate(const std::string& sceneName, std::shared_ptr<ParsedScene> parsed, std::string* error) {
    if (std::string bad = content_.check(*parsed); !bad.empty()) {
        if (error) *error = bad;
        return false;
    }
    // Systems hear of the unload while the outgoing scene is still whole, so they can let go of
    // its objects before teardown.
    for (auto& s : systems_) s->sceneUnloading(*this, *scene_);
    // The outgoing scene: every behaviour is disabled, then destroyed, while it is still
    // the current scene for anything those callbacks ask of the engine.
    scene_->teardown();
    scene_.reset();
    // Must follow the reset: only then are the old scene's components gone and the calls aimed at
    // them dead.
    scheduler_.dropDead();
    // scene_ is null during this call, so a system must not ask the engine for scene() here.
    for (auto& s : systems_) s->betweenScenes(*this, sceneName);
    scene_ = std::make_unique<Scene>(*this, sceneName);
    if (sceneStartObserver_) sceneStartObserver_(sceneName);
    // Shared, not moved apart: the library hands the same checked scene to the next load of
    // the same bytes (a restart, the next level).
    currentParsed_ = std::move(parsed);
    content_.build(*currentParsed_, *scene_);
    trace("scene_activate", [&](nlohmann::json& f) {
        f["scene"] = sceneName;
        f["build_index"] = buildIndexOf(sceneName);
    });
    for (auto& s : systems_) s->sceneActivated(*this, *scene_);
    return true;
}

// Only the name is kept; it is looked up at the end of the frame. A second request in the same
// frame replaces the first, and an empty name amounts to no request.
void Engine::loadScene(std::string_view name) { pendingSyncLoad_ = std::string(name); }

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size()) {
        diag::error("scene", "no scene at build index " + std::to_string(buildIndex));
        return;
    }
    loadScene(buildList_[static_cast<std::size_t>(buildIndex)].name);
}

// Gives the caller a real handle that carries the error instead of a null pointer. It is not added
// to loads_, so no frame processes it.
std::shared_ptr<SceneLoad> Engine::failedLoad(std::string name, std::string error) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = std::move(name);
    load->error_ = std::move(error);
    diag::error("scene", load->error_);
    return load;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    const std::string file = sceneFileFor(name);
    if (file.empty()) return failedLoad(std::string(name), "no scene named \"" + std::string(name) + "\"");
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = std::string(name);
    load->beginFrame_ = time_.frameCount();
    // Reading and parsing the file may happen off the main thread; building happens on it.
    const ContentLibrary* content = &content_;
    // The lambda owns a copy of the path because the worker can outlive this call. The library is
    // shared by pointer, so parseFile() may run while the main thread uses the same library.
    load->parsing_ = std::async(std::launch::async, [content, file] { return content->parseFile(file); });
    loads_.push_back(load);
    trace("scene_load", [&](nlohmann::json& f) {
        f["scene"] = std::string(name);
        f["async"] = true;
    });
    return load;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size())
        return failedLoad("#" + std::to_string(buildIndex), "no scene at build index " + std::to_string(buildIndex));
    return loadSceneAsync(buildList_[static_cast<std::size_t>(buildIndex)].name);
}

void Engine::processSceneLoads() {
    // Parsed loads reach 0.9; an allowed one activates from the frame after it began.
    std::shared_ptr<SceneLoad> activating;
    for (auto& load : loads_) {
        if (load->done_ || load->failed()) continue;
        // The parse ran beside this frame's work; it is finished by the end of the frame it
        // began, so a load takes the same frames on every machine and in headless runs.
        if (!load->parsed_ && load->parsing_.valid()) {
            // get() waits if the worker is still busy and leaves the future invalid, so each
            // load's result is collected only once.
            load->parsed_ = load->parsing_.get();
            if (std::string bad = content_.check(*load->parsed_); !bad.empty()) {
                load->error_ = bad;
                diag::error("scene", bad);
                continue;
            }
            load->progress_ = 0.9f;
        }
        // A load begun in frame 10 fails the test 10 > 10 and can activate in frame 11 at the
        // earliest. If several are ready, the one requested first wins and the others wait.
        if (load->parsed_ && load->allowSceneActivation && time_.frameCount() > load->beginFrame_ && !activating)
            activating = load;
    }
    // Taken out before any activation, so a loadScene() made by a callback during the swap stays
    // pending for the next frame instead of being wiped.
    std::string sync = std::move(pendingSyncLoad_);
    pendingSyncLoad_.clear();
    if (activating) {
        std::string error;
        // Everything else pending belongs to the outgoing scene's wishes: drop it.
        std::vector<std::shared_ptr<SceneLoad>> rest;
        for (auto& l : loads_)
            if (l != activating && !l->done_ && !l->failed()) rest.push_back(l);
        // Unfinished loads stay listed and may activate in a later frame; the synchronous request
        // is what this branch gives up when it returns. The list is replaced before activate(), so
        // loads started by callbacks during the swap are appended to the new list and kept.
        loads_ = std::move(rest);
        if (activate(activating->sceneName_, activating->parsed_, &error)) {
            activating->progress_ = 1.0f;
            activating->done_ = true;
        } else {
            activating->error_ = error;
            diag::error("scene", error);
        }
        // The caller may hold the handle for long, so its share of the parsed scene is released;
        // after a success currentParsed_ still keeps the scene alive.
        activating->parsed_.reset();
        return;
    }
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](const auto& l) { return l->done_ || l->failed(); }), loads_.end());
    if (!sync.empty()) {
        std::string error;
        trace("scene_load", [&](nlohmann::json& f) {
            f["scene"] = sync;
            f["async"] = false;
        });
        const std::string file = sceneFileFor(sync);
        if (file.empty()) {
            diag::error("scene", "no scene named \"" + sync + "\"");
            return;
        }
        // Reading and parsing happen right here, so the frame waits for them. Bad content is only
        // logged, and the current scene carries on.
        if (!activate(sync, content_.parseFile(file), &error)) diag::error("scene", error);
    }
}

// ---- frames ----

void Engine::step(double realSeconds) {
    const int physicsSteps = time_.beginFrame(realSeconds);
    for (auto& s : systems_) s->frameBegin(*this);
    scene_->runStarts();
    for (int i = 0; i < physicsSteps; ++i) {
        time_.beginPhysicsStep();
        // Repeated before every physics step, and again before the frame steps, because a step can
        // activate objects whose components must be started before their own first step.
        scene_->runStarts();
        scene_->runPhysicsSteps();
        for (auto& s : systems_) s->physicsStep(*this, GameTime::kFixedStep);
        time_.endPhysicsStep();
    }
    scene_->runStarts();
    scene_->runFrameSteps();
    // Follows the frame steps, so calls scheduled in them are already queued when due ones are
    // picked.
    scheduler_.runDue(time_.time());
    routines_.resumeDue();
    for (auto& s : systems_) s->afterRoutines(*this);
    scene_->runLateFrameSteps();
    // Objects marked for destruction last through the late steps and are gone before a scene swap
    // or rendering.
    scene_->flushDestroys();
    // Comes before render, so a scene activated in this frame is the one the systems draw.
    processSceneLoads();
    for (auto& s : systems_) s->render(*this);
}

void Engine::stepFrames(int frames, double realSeconds) {
    for (int i = 0; i < frames; ++i) step(realSeconds);
}

bool Engine::quitRequested() const { return services_.app && services_.app->quitRequested(); }

}  // namespace platform
