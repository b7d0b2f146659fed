// Recording costs: the content hash every run takes at start, a recorded frame, and the
// checkpoint taken at each scene start.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/content_hash.h"
#include "app/recorder.h"
#include "app/run_state.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/services/app_services.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ad_overlay.h"

namespace {

void BM_ContentHashOfTheShippedContent(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::contentHash(IRONSHIFT_SOURCE_CONTENT_DIR));
}
BENCHMARK(BM_ContentHashOfTheShippedContent)->Unit(benchmark::kMillisecond);

void BM_RecordedFrameWithTwoEvents(benchmark::State& state) {
    app::Recorder r({1, {}, "h"});
    r.start(nlohmann::json::object());
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Key;
    e.name = "w";
    std::int64_t frame = 0;
    for (auto _ : state) {
        r.event(e);
        r.event(e);
        // A scene start a minute: the frames before the one kept are let go, as in play.
        if (++frame % 3600 == 0) r.sceneStart("gameplay", nlohmann::json::object());
        r.endFrame(1.0 / 60.0, {1280, 720});
    }
}
BENCHMARK(BM_RecordedFrameWithTwoEvents)->Unit(benchmark::kNanosecond);

// A checkpoint as a scene start takes it: 60 saved keys, the input and advert systems.
void BM_SceneStartCheckpoint(benchmark::State& state) {
    platform::MemoryStore store;
    for (int i = 0; i < 60; ++i) store.setInt("costgun" + std::to_string(i), i * 100);
    platform::AppControl app;
    platform::ContentLibrary content(IRONSHIFT_SOURCE_CONTENT_DIR);
    platform::EngineServices s;
    s.store = &store;
    s.app = &app;
    platform::Engine engine(content, s);
    platform::HouseAdService ads([] { return platform::Reachability::None; });
    auto& input = engine.addSystem(std::make_unique<platform::InputSystem>(false));
    engine.addSystem(std::make_unique<platform::AdOverlay>(&ads, &input, nullptr));
    for (auto _ : state) {
        nlohmann::json out;
        benchmark::DoNotOptimize(app::captureRunState(engine, store, out, nullptr));
    }
}
BENCHMARK(BM_SceneStartCheckpoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
