// GameApp: services, engine, systems and the frame loop.
#include "app/game_app.h"

#include <iostream>
#include <memory>

#include "app/build_list.h"
#include "app/data_lock.h"
#include "app/paths.h"
#include "app/type_registry.h"
#include "autoplay/Autoplay.h"
#include "autoplay/scratch_store.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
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
#include "platform/store/sqlite_store.h"
#include "platform/ui/ad_overlay.h"
#include "platform/ui/save_notice.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace app {

namespace {

int fail(const std::string& message, int code = 2) {
    std::cerr << "ironshift: " << message << "\n";
    return code;
}

// Every service the engine is given, owned in one place for the run.
struct Services {
    platform::Trace trace;
    std::unique_ptr<platform::SqliteStore> store;
    // While the bot plays: the saved progress read, its writes kept in memory.
    std::unique_ptr<platform::KeyValueStore> scratch;
    std::unique_ptr<platform::AnalyticsLog> analytics;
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
        s.store = scratch ? scratch.get() : store.get();
        s.analytics = tracedAnalytics ? tracedAnalytics.get() : analytics.get();
        s.ads = tracedAds ? tracedAds.get() : ads.get();
        s.network = network.get();
        s.url = tracedUrl ? tracedUrl.get() : url.get();
        s.app = &appControl;
        s.trace = &trace;
        return s;
    }
};

}  // namespace

int runGame(const Options& o) {
    if (!o.headless && !hasDisplay())
        return fail("no display server (DISPLAY is not set); to run without a window: ironshift --headless --frames 600");

    const std::filesystem::path contentDir = findContentDir(o.contentDir);
    if (contentDir.empty())
        return fail(o.contentDir.empty() ? "cannot find the content folder (beside the binary or in the source tree); pass --content DIR"
                                         : "no content folder at " + o.contentDir);
    const std::filesystem::path dataDir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
    // Held until every service has closed (the store's last writes included).
    const DataFolderLock lock(dataDir);
    if (lock.state() == DataFolderLock::State::InUse)
        return fail("the game is already running with the data folder " + dataDir.string() +
                    "; quit it first, or give this copy a folder of its own with --data-dir DIR");
    if (lock.state() == DataFolderLock::State::Unavailable)
        platform::diag::warn("app", lock.problem() + ": a second copy of the game on this folder would not be stopped");

    Services sv;
    if (!o.tracePath.empty()) {
        std::string error;
        if (!sv.trace.open(o.tracePath, &error)) return fail("cannot write the trace: " + error);
    }
    // What opening the store had to tell is on stderr now and on screen by the save notice.
    sv.store = platform::SqliteStore::open(dataDir);
    if (o.autoplay) {
        // The bot's play is not the player's: no progress saved, no play events noted.
        sv.scratch = std::make_unique<autoplay::ScratchStore>(*sv.store);
        sv.analytics = std::make_unique<platform::RecordingAnalytics>();
    } else {
        sv.analytics = std::make_unique<platform::FileAnalyticsLog>(dataDir / "analytics.jsonl");
    }
    platform::KeyValueStore& store = sv.scratch ? *sv.scratch : static_cast<platform::KeyValueStore&>(*sv.store);
    if (!o.network.empty())
        sv.network = std::make_unique<platform::FixedNetworkService>(*platform::parseReachability(o.network));
    else
        sv.network = std::make_unique<platform::SystemNetworkService>();
    if (!o.noAds) {
        platform::NetworkService* net = sv.network.get();
        auto house = std::make_unique<platform::HouseAdService>([net] { return net->reachability(); });
        sv.houseAds = house.get();
        sv.ads = std::move(house);
    }
    sv.url = std::make_unique<platform::SystemUrlOpener>();
    if (sv.trace.isOpen()) {
        app::traceStoreWrites(store, sv.trace);
        app::traceDebugLog(sv.trace);
        app::traceDiagnostics(sv.trace);
        sv.tracedAnalytics = std::make_unique<platform::TracingAnalytics>(*sv.analytics, sv.trace);
        if (sv.ads) sv.tracedAds = std::make_unique<platform::TracingAdService>(*sv.ads, sv.trace);
        sv.tracedUrl = std::make_unique<platform::TracingUrlOpener>(*sv.url, sv.trace);
    }
    if (o.seed) platform::Random::seed(*o.seed);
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
    auto& ui = engine.addSystem(std::make_unique<platform::UISystem>(&input));
    auto& ads = engine.addSystem(std::make_unique<platform::AdOverlay>(sv.houseAds, &input, &ui));
    auto& saveNotice = engine.addSystem(std::make_unique<platform::SaveNotice>(&ui));
    // Adverts never stop the game: bad promotion content only leaves them blank.
    if (sv.houseAds && !ads.loadPromotion(contentDir / "promotion.json", &error)) platform::diag::warn("ads", error);
    if (o.autoplay) {
        autoplay::Settings bot;
        bot.oneLevel = o.autoplayOnce;
        engine.addSystem(std::make_unique<autoplay::Autoplay>(input, ui, bot));
    }
    engine.addSystem(std::make_unique<platform::PhysicsSystem>());
    engine.addSystem(std::make_unique<platform::AnimationSystem>());
    engine.addSystem(std::make_unique<platform::AudioSystem>(!o.headless));
    engine.addSystem(std::make_unique<platform::RenderSystem>(window.get()));
    window->setInput(&input);
    window->addOverlayDrawer([&ui, &engine] { ui.draw(engine); });
    window->addOverlayDrawer([&ads, &engine] { ads.draw(engine); }, 10);
    window->addOverlayDrawer([&saveNotice, &engine] { saveNotice.draw(engine); }, 20);
    if (!o.inputScript.empty() && !input.loadScript(o.inputScript, &error)) return fail("bad input script: " + error);

    if (o.level) store.setInt("selectedlevel", *o.level);
    if (o.character) store.setInt("Gun", *o.character);

    const std::string first = o.scene.empty() ? engine.buildList().front().name : o.scene;
    if (!engine.startWith(first, &error)) return fail("cannot start: " + error, 1);

    for (long long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        window->pollEvents();
        if (window->closeRequested()) break;
        window->beginFrame();
        engine.step(o.headless ? o.dt : window->lastFrameSeconds());
        window->endFrame();
        sv.store->retryIfDue();
        if (engine.quitRequested()) break;
    }
    return 0;
}

}  // namespace app
