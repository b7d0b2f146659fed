// GameApp: services, engine, systems and the frame loop.
#include "app/game_app.h"

#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "app/build_list.h"
#include "app/content_hash.h"
#include "app/data_lock.h"
#include "app/frame_stats.h"
#include "app/network_log.h"
#include "app/paths.h"
#include "app/recorder.h"
#include "app/replayer.h"
#include "app/run_state.h"
#include "app/type_registry.h"
#include "autoplay/Autoplay.h"
#include "autoplay/scratch_store.h"
#include "frontend/AttractMode.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/input/controls_file.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/services/network.h"
#include "platform/services/trace.h"
#include "app/trace_hooks.h"
#include "platform/services/tracing_services.h"
#include "platform/services/url.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/ad_overlay.h"
#include "platform/ui/display_control.h"
#include "platform/ui/notice_line.h"
#include "platform/ui/save_notice.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"
#include "progress/control_actions.h"

namespace app {

namespace {

int fail(const std::string& message, int code = 2) {
    std::cerr << "ironshift: " << message << "\n";
    return code;
}

// Every service the engine is given, owned in one place for the run.
struct Services {
    platform::Trace trace;
    std::unique_ptr<platform::KeyValueStore> scratchBase;  // under the bot: the saved progress it reads
    std::unique_ptr<platform::KeyValueStore> store;  // in memory for a replay: the player's progress is not touched
    platform::SqliteStore* savedStore = nullptr;     // the store on disk, in a live run
    std::unique_ptr<platform::AnalyticsLog> analytics;
    std::unique_ptr<platform::NetworkService> liveNetwork;  // the machine's (or --network's), under the recorder
    std::unique_ptr<platform::NetworkService> network;
    std::unique_ptr<platform::AdService> ads;
    platform::HouseAdService* houseAds = nullptr;  // ads as the overlay draws it; null with --no-ads
    std::unique_ptr<platform::UrlOpener> url;
    platform::AppControl appControl;
    // Tracing wrappers, present only with --trace.
    std::unique_ptr<platform::AnalyticsLog> tracedAnalytics;
    std::unique_ptr<platform::AdService> tracedAds;
    std::unique_ptr<platform::UrlOpener> tracedUrl;

    ~Services() { app::untraceLogs(); }

    platform::EngineServices view() {
        platform::EngineServices s;
        s.store = store.get();
        s.analytics = tracedAnalytics ? tracedAnalytics.get() : analytics.get();
        s.ads = tracedAds ? tracedAds.get() : ads.get();
        s.network = network.get();
        s.url = tracedUrl ? tracedUrl.get() : url.get();
        s.app = &appControl;
        s.trace = &trace;
        return s;
    }
};

// A seed for a run that was given none, so every run (and its recordings) can name its own.
std::uint64_t pickSeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

int runGame(const Options& given) {
    // A replay takes its scene, level, character, adverts and seed from the recording.
    Options o = given;
    Replayer replayer;
    const bool replaying = !given.replayFile.empty();
    if (replaying) {
        std::string error;
        if (!replayer.load(given.replayFile, &error)) return fail("cannot replay " + given.replayFile + ": " + error);
        if (!replayer.options(given, o, &error)) return fail(error);
    }
    const RecordingHeader* recorded = replaying ? &replayer.recording().header : nullptr;

    if (!o.headless && !hasDisplay())
        return fail("no display server (DISPLAY is not set); to run without a window: ironshift --headless --frames 600");

    const std::filesystem::path contentDir = findContentDir(o.contentDir);
    if (contentDir.empty())
        return fail(o.contentDir.empty() ? "cannot find the content folder (beside the binary, in <its folder>/../share/ironshift or in the source tree); pass --content DIR"
                                         : "no content folder at " + o.contentDir);
    const std::filesystem::path dataDir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    const std::string hash = contentHash(contentDir);
    if (replaying && hash != recorded->contentHash)
        return fail("the recording " + given.replayFile + " was made with other content (" + recorded->contentHash + "; " +
                    contentDir.string() + " is " + (hash.empty() ? "unreadable" : hash) + "): replay it with that content");
    const std::uint64_t seed = o.seed ? *o.seed : pickSeed();
    // Held until every service has closed (the store's last writes included). A replay keeps
    // no progress in the folder, so it runs beside the game playing on it.
    std::optional<DataFolderLock> lock;
    if (!replaying) {
        lock.emplace(dataDir);
        if (lock->state() == DataFolderLock::State::InUse)
            return fail("the game is already running with the data folder " + dataDir.string() +
                        "; quit it first, or give this copy a folder of its own with --data-dir DIR");
        if (lock->state() == DataFolderLock::State::Unavailable)
            platform::diag::warn("app", lock->problem() + ": a second copy of the game on this folder would not be stopped");
    }

    // Every live run keeps its recent frames for F9; --record writes them all.
    Recorder recorder({seed, o.commandLine, hash});
    Services sv;
    if (!o.tracePath.empty()) {
        std::string error;
        if (!sv.trace.open(o.tracePath, &error)) return fail("cannot write the trace: " + error);
    }
    if (replaying) {
        sv.store = std::make_unique<platform::MemoryStore>();
        sv.analytics = std::make_unique<platform::RecordingAnalytics>();
        sv.network = std::make_unique<ReplayedNetwork>(replayer.recording().network);
        sv.url = std::make_unique<platform::RecordingUrlOpener>();  // a replay opens no browser
    } else {
        // What opening the store had to tell is on stderr now and on screen by the save notice.
        std::unique_ptr<platform::SqliteStore> saved = platform::SqliteStore::open(dataDir);
        sv.savedStore = saved.get();
        sv.store = std::move(saved);
        if (o.autoplay) {
            // The bot's play is not the player's: its writes stay in memory over the saved
            // progress it reads, and no play events are noted.
            sv.scratchBase = std::move(sv.store);
            sv.store = std::make_unique<autoplay::ScratchStore>(*sv.scratchBase);
            sv.analytics = std::make_unique<platform::RecordingAnalytics>();
        } else {
            sv.analytics = std::make_unique<platform::FileAnalyticsLog>(dataDir / "analytics.jsonl");
        }
        if (!o.network.empty())
            sv.liveNetwork = std::make_unique<platform::FixedNetworkService>(*platform::parseReachability(o.network));
        else
            sv.liveNetwork = std::make_unique<platform::SystemNetworkService>();
        sv.network = std::make_unique<RecordedNetwork>(*sv.liveNetwork, [&recorder](platform::Reachability r) { recorder.networkQuestion(r); });
        sv.url = std::make_unique<platform::SystemUrlOpener>();
    }
    if (!o.noAds) {
        platform::NetworkService* net = sv.network.get();
        auto house = std::make_unique<platform::HouseAdService>([net] { return net->reachability(); });
        sv.houseAds = house.get();
        sv.ads = std::move(house);
    }
    if (sv.trace.isOpen()) {
        app::traceDebugLog(sv.trace);
        app::traceDiagnostics(sv.trace);
        sv.tracedAnalytics = std::make_unique<platform::TracingAnalytics>(*sv.analytics, sv.trace);
        if (sv.ads) sv.tracedAds = std::make_unique<platform::TracingAdService>(*sv.ads, sv.trace);
        sv.tracedUrl = std::make_unique<platform::TracingUrlOpener>(*sv.url, sv.trace);
    }
    platform::Random::seed(seed);
    std::string error;

    // The window (headless: a twin with no window and no GL that still runs UI frames).
    platform::WindowOptions wo;
    wo.headless = o.headless;
    wo.dataDir = dataDir;
    wo.app = &sv.appControl;
    if (!o.screenshot.empty()) wo.screenshotOnExit = o.screenshot;
    std::unique_ptr<platform::Window> window = platform::Window::create(wo, &error);
    if (!window) return fail(error, platform::Window::kNoOpenGLExitCode);

    registerAllTypes();
    platform::ContentLibrary content(contentDir);
    platform::Engine engine(content, sv.view());
    sv.trace.setClock([&engine] {
        return platform::TraceClock{engine.time().frameCount(), engine.time().time(), engine.time().realTime()};
    });
    engine.setBuildList(sceneBuildList());

    // Systems in frame-hook order: input and UI first at frame begin, physics steps,
    // animation after the routines, audio, and rendering last.
    auto& input = engine.addSystem(std::make_unique<platform::InputSystem>(!o.headless));
    // The game's actions on the player's keys; a replay takes the ones it was recorded with
    // from its start state, and writes no file.
    input.setBindings(platform::InputBindings(controlactions::defaults()));
    const std::string controlsTold = replaying ? std::string() : input.useControlsFile(dataDir / platform::ControlsFile::kFileName);
    if (!o.headless) {
        // Pads SDL's own table lacks: the player's copy of the community database.
        const std::filesystem::path db = dataDir / "gamecontrollerdb.txt";
        std::error_code ec;
        if (std::filesystem::exists(db, ec)) {
            const int added = input.loadControllerDatabase(db, &error);
            if (added < 0) platform::diag::warn("input", "cannot read " + db.string() + ": " + error);
        }
    }
    auto uiSystem = std::make_unique<platform::UISystem>(&input);
    if (o.autoplay) {
        // Between the input and the UI: it sees last frame's crosshairs before the UI clears them,
        // and its hands are on the controls before any behaviour reads them.
        autoplay::Settings bot;
        bot.oneLevel = o.autoplayOnce;
        engine.addSystem(std::make_unique<autoplay::Autoplay>(input, *uiSystem, bot));
    }
    // The menu's demo round (not under --autoplay, where the bot plays already), where the bot
    // sits, for the bot a round runs.
    AttractMode* attract = nullptr;
    if (!o.autoplay && o.attractDelay > 0.0) {
        AttractSettings demo;
        demo.idleSeconds = o.attractDelay;
        attract = &engine.addSystem(std::make_unique<AttractMode>(input, *uiSystem, demo));
    }
    auto& ui = engine.addSystem(std::move(uiSystem));
    auto& ads = engine.addSystem(std::make_unique<platform::AdOverlay>(sv.houseAds, &input, &ui));
    auto& saveNotice = engine.addSystem(std::make_unique<platform::SaveNotice>(&ui));
    // Adverts never stop the game: bad promotion content only leaves them blank.
    if (sv.houseAds && !ads.loadPromotion(contentDir / "promotion.json", &error)) platform::diag::warn("ads", error);
    engine.addSystem(std::make_unique<platform::PhysicsSystem>(platform::PhysicsOptions{o.physicsThreads}));
    engine.addSystem(std::make_unique<platform::AnimationSystem>());
    engine.addSystem(std::make_unique<platform::AudioSystem>(!o.headless));
    engine.addSystem(std::make_unique<platform::RenderSystem>(window.get()));
    // The player's display settings; a replay lays out as its recording did and saves nothing.
    auto& display = engine.addSystem(std::make_unique<platform::DisplayControl>(
        window.get(), replaying ? std::filesystem::path() : platform::DisplaySettings::fileIn(dataDir)));
    display.load();
    if (o.graphics) display.overrideGraphics(*o.graphics);
    platform::NoticeLine notice;
    window->setInput(&input);
    window->addOverlayDrawer([&ui, &engine] { ui.draw(engine); });
    window->addOverlayDrawer([&ads, &engine] { ads.draw(engine); }, 10);
    window->addOverlayDrawer([&saveNotice, &engine] { saveNotice.draw(engine); }, 20);
    window->addOverlayDrawer([&notice, &engine, &ui] { notice.draw(engine.time().realTime(), ui.lowestCanvasUiScale()); }, 30);
    if (!controlsTold.empty()) notice.show(controlsTold, 0.0, 8.0);
    if (attract)
        window->addOverlayDrawer([attract, &engine, &ui] { attract->drawBanner(engine.time().realTime(), ui.lowestCanvasUiScale()); }, 25);
    if (!o.inputScript.empty() && !input.loadScript(o.inputScript, &error)) return fail("bad input script: " + error);

    // The state the run starts from: the first thing a recording keeps, or the replayed one put back.
    if (replaying) {
        if (!restoreRunState(recorded->state, engine, *sv.store, &error)) return fail("cannot replay " + given.replayFile + ": " + error);
        input.setEventFeed([&replayer](std::vector<platform::InputEvent>& out) { replayer.feed(out); });
    } else {
        nlohmann::json state;
        if (!captureRunState(engine, *sv.store, state, &error)) return fail("cannot take the run's start state: " + error, 1);
        recorder.start(std::move(state));
        if (!o.recordFile.empty() && !recorder.recordTo(o.recordFile, &error)) return fail(error);
        input.setEventObserver([&recorder](const platform::InputEvent& e) { recorder.event(e); });
    }
    // The one trace line that names the recording; a replay's trace matches its recording's but for these.
    auto traceRecording = [&engine](const std::string& event, const std::string& file) {
        engine.trace("recording", [&](nlohmann::json& j) {
            j["event"] = event;
            if (!file.empty()) j["file"] = file;
        });
    };
    if (replaying) traceRecording("replay", given.replayFile);
    else if (!o.recordFile.empty()) traceRecording("record", o.recordFile);
    if (sv.trace.isOpen()) app::traceStoreWrites(*sv.store, sv.trace);

    if (recorded && recorded->start == "scene") {
        // Between two scenes, as the recording began: the scene is built with nothing before it.
        const std::string file = engine.sceneFileFor(recorded->scene);
        if (file.empty()) return fail("cannot replay " + given.replayFile + ": no scene named \"" + recorded->scene + "\"");
        std::shared_ptr<platform::ParsedScene> parsed = content.parseFile(file);
        if (!engine.startWithParsed(recorded->scene, parsed, &error)) return fail("cannot start: " + error, 1);
    } else {
        if (o.level) sv.store->setInt("selectedlevel", *o.level);
        if (o.character) sv.store->setInt("Gun", *o.character);
        const std::string first = o.scene.empty() ? engine.buildList().front().name : o.scene;
        if (!engine.startWith(first, &error)) return fail("cannot start: " + error, 1);
    }
    if (!replaying)
        // Every later scene start is a point F9's recordings can begin at.
        engine.setSceneStartObserver([&](const std::string& scene) {
            nlohmann::json state;
            if (!captureRunState(engine, *sv.store, state, nullptr)) return;  // something outlives the scene: not a start
            recorder.sceneStart(scene, std::move(state));
            traceRecording("checkpoint", "");
        });

    FrameStats stats;
    for (long long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        window->pollEvents();
        if (window->closeRequested()) break;
        window->beginFrame();
        if (frame > 0) stats.add(window->lastFrameSeconds());
        double dt = o.headless ? o.dt : window->lastFrameSeconds();
        if (replaying) {
            if (replayer.finished()) break;
            glm::vec2 screen;
            dt = replayer.beginFrame(&screen);
            ui.setScreenSize(screen);
        }
        engine.step(dt);
        if (replaying) {
            replayer.endFrame();
        } else {
            recorder.endFrame(dt, ui.screenSize());
            if (input.actionDown("SaveRecording")) {
                // For a bug report: the last minute, from a scene start.
                const std::filesystem::path saved = recorder.saveRecent(dataDir / "recordings", &error);
                const double now = engine.time().realTime();
                if (saved.empty()) {
                    platform::diag::warn("recording", error);
                    notice.show("Could not save a recording: " + error, now);
                } else {
                    traceRecording("saved", saved.string());
                    std::cerr << "ironshift: saved the last minute of play to " << saved.string() << "\n";
                    notice.show("Recording saved for a bug report: " + saved.string(), now);
                }
            }
        }
        window->endFrame();
        if (sv.savedStore) sv.savedStore->retryIfDue();
        if (engine.quitRequested()) break;
    }
    if (!replaying && !recorder.finish(&error)) platform::diag::error("recording", error);
    if (o.frameStats) {
        const platform::RenderSystem* render = engine.system<platform::RenderSystem>();
        std::cout << stats.summary() << ", render scale " << (render ? render->renderScale() : 1.0f) << ", graphics "
                  << (render && render->quality() == platform::RenderQuality::Fast ? "fast" : "full") << "\n";
    }
    return 0;
}

}  // namespace app
