// Rendering benchmark: frames per second of a 1,000-object city block grid at
// 1280x720 through the real window (run under Xvfb on Mesa llvmpipe):
//   xvfb-run -s "-screen 0 1280x720x24" build/bench/bench_render_bench
// IRONSHIFT_BENCH_SCREENSHOT=DIR writes one frame of each scene there as PNG.
// Each scene runs at 3D scale 100 % and 75 % and with the automatic scale (/0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/network.h"
#include "platform/services/url.h"
#include "platform/store/memory_store.h"
#include "platform/window/window.h"

namespace {

using namespace platform;

std::string num(float v) { return std::to_string(v); }

std::string object(const std::string& name, float x, float y, float z, float sx, float sy, float sz, const char* mesh,
                   const char* material, bool shadows = true, float yaw = 0.0f) {
    return R"({"name": ")" + name + R"(", "position": [)" + num(x) + "," + num(y) + "," + num(z) + R"(], "rotation": [0,)" + num(yaw) +
           R"(,0], "scale": [)" + num(sx) + "," + num(sy) + "," + num(sz) + R"(], "components": [{"type": "MeshRenderer", "mesh": ")" +
           mesh + R"(", "material": ")" + material + R"(", "castShadows": )" + (shadows ? "true" : "false") + "}]}";
}

// 10 x 10 blocks of 30 m, ten renderers each: a building, its pavement, two street lamps,
// two trees (trunk + crown), two cars, a ramp.
std::string cityJson() {
    std::string objs = R"({"name": "Look", "components": [{"type": "MaterialSet", "materials": [
        {"name": "b-road", "texture": "asphalt", "worldScale": 12},
        {"name": "b-pave", "texture": "checker", "color": [0.75, 0.75, 0.72], "worldScale": 4},
        {"name": "b-building", "texture": "windows", "worldScale": 8},
        {"name": "b-lamp", "color": [0.25, 0.25, 0.28]},
        {"name": "b-trunk", "color": [0.4, 0.26, 0.14]},
        {"name": "b-leaves", "texture": "grass"},
        {"name": "b-car-red", "color": [0.8, 0.1, 0.08]},
        {"name": "b-car-blue", "color": [0.1, 0.25, 0.8]},
        {"name": "b-ramp", "texture": "stripes"}]},
      {"type": "Environment", "fogStart": 60, "fogEnd": 280}]},
      {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "shadowDistance": 80}]},
      {"name": "Cam", "tag": "MainCamera", "position": [135, 6, -20], "rotation": [10, 0, 0], "components": [{"type": "Camera", "far": 320}]},
      {"name": "Ground", "position": [150, 0, 150], "scale": [400, 1, 400], "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "b-road", "castShadows": false}]})";
    int n = 0;
    for (int bx = 0; bx < 10; ++bx) {
        for (int bz = 0; bz < 10; ++bz) {
            const float x = static_cast<float>(bx) * 30.0f + 30.0f, z = static_cast<float>(bz) * 30.0f + 15.0f;
            const float h = 8.0f + static_cast<float>((bx * 7 + bz * 13) % 5) * 6.0f;
            const std::string k = std::to_string(n++);
            objs += "," + object("Building" + k, x, h * 0.5f + 0.2f, z, 14, h, 14, "box", "b-building");
            objs += "," + object("Pavement" + k, x, 0.1f, z, 20, 0.2f, 20, "box", "b-pave", false);
            objs += "," + object("LampA" + k, x - 11, 2.5f, z - 11, 0.25f, 5, 0.25f, "cylinder", "b-lamp");
            objs += "," + object("LampB" + k, x + 11, 2.5f, z + 11, 0.25f, 5, 0.25f, "cylinder", "b-lamp");
            objs += "," + object("Trunk" + k, x - 11, 1.0f, z + 9, 0.4f, 2, 0.4f, "cylinder", "b-trunk");
            objs += "," + object("Crown" + k, x - 11, 3.2f, z + 9, 2.6f, 3, 2.6f, "cone", "b-leaves");
            objs += "," + object("CarA" + k, x - 13.5f, 0.7f, z, 1.8f, 1.2f, 4.2f, "box", "b-car-red");
            objs += "," + object("CarB" + k, x + 1, 0.7f, z - 13, 4.2f, 1.2f, 1.8f, "box", "b-car-blue");
            objs += "," + object("Ball" + k, x + 12, 0.6f, z - 5, 1.2f, 1.2f, 1.2f, "sphere", "b-car-red");
            objs += "," + object("Ramp" + k, x + 13, 0.5f, z + 4, 2.5f, 1, 4, "wedge", "b-ramp");
        }
    }
    return R"({"objects": [)" + objs + "]}";
}

// One window, engine and render system for a scene; frames are driven by the caller.
struct Rig {
    MemoryStore store;
    RecordingAnalytics analytics;
    RecordingAdService ads;
    FixedNetworkService network{Reachability::LocalNetwork};
    RecordingUrlOpener urls;
    AppControl app;
    ContentLibrary content{IRONSHIFT_SOURCE_CONTENT_DIR};
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    std::string error;

    bool open(const std::shared_ptr<ParsedScene>& parsed, const RenderOptions& options) {
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        o.rememberSize = false;
        window = Window::create(o, &error);
        if (!window) return false;
        registerRenderTypes(Registry::instance());
        EngineServices s;
        s.store = &store;
        s.analytics = &analytics;
        s.ads = &ads;
        s.network = &network;
        s.url = &urls;
        s.app = &app;
        engine = std::make_unique<Engine>(content, s);
        render = &engine->addSystem(std::make_unique<RenderSystem>(window.get(), options));
        if (!render->drawing()) {
            error = render->backendError();
            return false;
        }
        return engine->startWithParsed("bench", parsed, &error);
    }

    void frame() {
        window->pollEvents();
        window->beginFrame();
        engine->step(1.0 / 60.0);
        window->endFrame();
    }
    ~Rig() {
        engine.reset();
        window.reset();
    }
};

void shoot(Rig& rig, const std::string& name) {
    const char* dir = std::getenv("IRONSHIFT_BENCH_SCREENSHOT");
    if (!dir || !*dir) return;
    rig.render->saveScreenshot(std::filesystem::path(dir) / name);
    rig.frame();
}

// The benchmark's argument is the 3D render scale in percent; 0 lets the renderer choose
// it from the frame time (what the game does). IRONSHIFT_BENCH_GRAPHICS=full|fast fixes the
// quality (default: automatic, which is fast on llvmpipe).
RenderOptions optionsFor(const benchmark::State& state) {
    RenderOptions o;
    if (const char* q = std::getenv("IRONSHIFT_BENCH_GRAPHICS"); q && !parseGraphicsQuality(q, o.graphics)) {
        std::fprintf(stderr, "IRONSHIFT_BENCH_GRAPHICS must be auto, full or fast, not \"%s\"\n", q);
        std::exit(2);
    }
    const auto percent = state.range(0);
    o.autoRenderScale = percent == 0;
    if (percent > 0) o.renderScale = static_cast<float>(percent) / 100.0f;
    return o;
}

void runScene(benchmark::State& state, const std::shared_ptr<ParsedScene>& parsed, const char* shotName, bool fly) {
    Rig rig;
    if (!rig.open(parsed, optionsFor(state))) {
        state.SkipWithError(("cannot render: " + rig.error).c_str());
        return;
    }
    // Warm caches, upload meshes and textures; long enough for the automatic scale to settle.
    for (int i = 0; i < 120; ++i) rig.frame();
    shoot(rig, std::string(shotName) + "-" + std::to_string(state.range(0)) + ".png");
    SceneObject* cam = Camera::main() ? &Camera::main()->object() : nullptr;
    float z = -20.0f;
    for (auto _ : state) {
        if (fly && cam) {
            // Drive down the street so culling and the shadow volume keep changing.
            z = z > 300.0f ? -20.0f : z + 0.5f;
            cam->transform().setPosition({135.0f, 6.0f, z});
        }
        rig.frame();
    }
    const RenderStats& s = rig.render->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["renderers"] = static_cast<double>(s.renderers);
    state.counters["visible"] = static_cast<double>(s.visible);
    state.counters["drawCalls"] = static_cast<double>(s.drawCalls);
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["scale"] = static_cast<double>(s.renderScale);
}

void BM_City1000(benchmark::State& state) {
    ContentLibrary lib{IRONSHIFT_SOURCE_CONTENT_DIR};
    runScene(state, lib.parseText(cityJson(), "city.json"), "bench-city", true);
}
// A fixed number of frames: one drive down the street, so every run sees the same views.
BENCHMARK(BM_City1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(640)->Arg(100)->Arg(75)->Arg(0);

void BM_RenderDemo(benchmark::State& state) {
    ContentLibrary lib{IRONSHIFT_SOURCE_CONTENT_DIR};
    runScene(state, lib.parseFile("scenes/render-demo.json"), "render-demo", false);
}
BENCHMARK(BM_RenderDemo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300)->Arg(100)->Arg(75)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
