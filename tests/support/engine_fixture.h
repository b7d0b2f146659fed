// EngineFixture: an engine with in-memory services that builds a scene from an
// inline JSON string and steps it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/trace.h"
#include "platform/services/network.h"
#include "platform/services/url.h"
#include "platform/store/memory_store.h"

namespace testsupport {

inline std::string contentDir() {
    const char* env = std::getenv("IRONSHIFT_CONTENT");
    return env ? env : IRONSHIFT_SOURCE_CONTENT_DIR;
}

class EngineFixture : public ::testing::Test {
protected:
    platform::MemoryStore store;
    platform::RecordingAnalytics analytics;
    platform::RecordingAdService ads;
    platform::FixedNetworkService network{platform::Reachability::LocalNetwork};
    platform::RecordingUrlOpener urls;
    platform::AppControl app;
    platform::ContentLibrary content{contentDir()};
    std::unique_ptr<platform::Engine> engine;

    void SetUp() override { makeEngine(); }
    void TearDown() override { engine.reset(); }

    // A fresh engine over the fixture's services; a trace file when given; withAds false
    // runs it with no advertising service at all; `library` reads another content folder.
    void makeEngine(platform::Trace* trace = nullptr, bool withAds = true, platform::ContentLibrary* library = nullptr) {
        engine.reset();
        platform::EngineServices s;
        s.store = &store;
        s.analytics = &analytics;
        s.ads = withAds ? &ads : nullptr;
        s.network = &network;
        s.url = &urls;
        s.app = &app;
        s.trace = trace;
        engine = std::make_unique<platform::Engine>(library ? *library : content, s);
    }

    // Builds the scene from JSON text; fails the test with the loader's message if it is refused.
    platform::Scene& load(const std::string& json, const std::string& name = "test") {
        std::string error = tryLoad(json, name);
        EXPECT_EQ(error, "");
        return engine->scene();
    }
    // Same, returning the loader's message (empty on success).
    std::string tryLoad(const std::string& json, const std::string& name = "test") {
        auto parsed = engine->content().parseText(json, "inline.json");
        std::string error;
        engine->startWithParsed(name, parsed, &error);
        return error;
    }

    void step(int frames = 1, double dt = 1.0 / 60.0) { engine->stepFrames(frames, dt); }

    platform::SceneObject* obj(const std::string& path) { return engine->scene().findPath(path); }
};

}  // namespace testsupport
