// Soak: the gameplay scene loaded again and again in one process, as a player restarting
// and moving on through the levels does, with resident memory and live scene handles
// sampled after each load. Prints the growth per load (least squares over the loads after
// the first ten, which fill the caches: meshes, materials, fonts).
//   build-rel/bench/bench_gameplay_soak [LOADS]      (default 100)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/build_list.h"
#include "app/type_registry.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/services/log.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Slope of y over x by least squares.
double slope(const std::vector<double>& x, const std::vector<double>& y) {
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) mx += x[i], my += y[i];
    mx /= static_cast<double>(x.size());
    my /= static_cast<double>(y.size());
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < x.size(); ++i) sxy += (x[i] - mx) * (y[i] - my), sxx += (x[i] - mx) * (x[i] - mx);
    return sxx > 0 ? sxy / sxx : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    const int loads = argc > 1 ? std::atoi(argv[1]) : 100;
    if (loads < 12) {
        std::fprintf(stderr, "usage: %s [LOADS >= 12]\n", argv[0]);
        return 2;
    }
    app::registerAllTypes();
    DebugLog::disableForGood();
    MemoryStore store;
    store.setInt("unlockedlevels", 40);
    ContentLibrary content{IRONSHIFT_SOURCE_CONTENT_DIR};
    EngineServices s;
    s.store = &store;
    Engine engine(content, s);
    engine.setBuildList(app::sceneBuildList());
    auto& input = engine.addSystem(std::make_unique<InputSystem>(false));
    engine.addSystem(std::make_unique<UISystem>(&input)).setScreenSize({1280, 720});
    engine.addSystem(std::make_unique<PhysicsSystem>());
    engine.addSystem(std::make_unique<AnimationSystem>());
    engine.addSystem(std::make_unique<AudioSystem>(false));
    engine.addSystem(std::make_unique<RenderSystem>(nullptr));  // culls and batches, draws nothing

    std::vector<double> at, rss, handles;
    std::printf("load  level  rss_mib  live_handles\n");
    for (int n = 1; n <= loads; ++n) {
        const int level = (n - 1) % 10 + 1;
        store.setInt("selectedlevel", level);
        std::string error;
        if (n == 1) {
            if (!engine.startWith("gameplay", &error)) {
                std::fprintf(stderr, "cannot start: %s\n", error.c_str());
                return 1;
            }
        } else {
            // The old scene is gone when a handle to one of its objects reads empty (the new
            // scene may well sit at the old one's address).
            const ObjectRef old(engine.scene().roots().front());
            engine.loadScene("gameplay");
            for (int f = 0; f < 10 && old; ++f) engine.step(1.0 / 60);
            if (old) {
                std::fprintf(stderr, "load %d did not happen\n", n);
                return 1;
            }
        }
        engine.stepFrames(60, 1.0 / 60);  // a second of play: starts, physics, the briefing
        const double r = residentMiB();
        const double h = static_cast<double>(LifetimeTable::instance().liveCount());
        std::printf("%4d  %5d  %7.1f  %12.0f\n", n, level, r, h);
        if (n > 10) {
            at.push_back(n);
            rss.push_back(r);
            handles.push_back(h);
        }
    }
    std::printf("growth per load over loads 11..%d: %.3f MiB resident, %.2f live handles\n", loads, slope(at, rss),
                slope(at, handles));
    return 0;
}
