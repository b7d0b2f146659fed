// PropFixture: the gameplay scene's props in a small scene of their own: physics, audio
// (no device) and a trace, with the diagnostics written and the sounds traced.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/type_registry.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics_system.h"
#include "platform/services/log.h"
#include "platform/services/trace.h"
#include "support/engine_fixture.h"

namespace proptest {

using json = nlohmann::json;

class PropFixture : public testsupport::EngineFixture {
protected:
    platform::Trace trace;
    std::string traceFile;
    platform::AudioSystem* audio = nullptr;
    std::vector<std::string> warnings;  // "tag: message"

    // The trace opens before makeEngine receives its address. The file carries the running test's
    // name, so tests don't read each other's lines, and a failed open ends SetUp before an engine
    // exists.
    void SetUp() override {
        app::registerAllTypes();
        traceFile = ::testing::TempDir() + "prop_trace_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(trace.open(traceFile));
        makeEngine(&trace);
        audio = &engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        // The observer captures this fixture, so it must be cleared before the fixture goes away;
        // TearDown does that first.
        platform::diag::setObserver([this](platform::diag::Severity, std::string_view tag, std::string_view msg) {
            warnings.push_back(std::string(tag) + ": " + std::string(msg));
        });
    }
    void TearDown() override {
        platform::diag::setObserver(nullptr);
        EngineFixture::TearDown();
    }

    // Every trace line of a kind written so far.
    std::vector<json> traced(const std::string& kind) {
        std::vector<json> out;
        // Reads the file from its start on each call, so counts add up over the whole test. A line
        // without a "kind" is taken as "", and a malformed line throws.
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty())
                if (json j = json::parse(line); j.value("kind", "") == kind) out.push_back(j);
        return out;
    }

    int warningsFrom(const std::string& tag) const {
        int n = 0;
        // rfind with position 0 is a prefix test: the tag must open the line and be followed by ":
        // ", so a longer tag or a mention inside the message is not counted.
        for (const std::string& w : warnings) n += w.rfind(tag + ": ", 0) == 0;
        return n;
    }

    // Frames of exactly one physics step each.
    void physicsSteps(int n) { step(n, 0.02); }

    template <class T>
    T& comp(const std::string& path) {
        platform::SceneObject* o = obj(path);
        // Records the path as a failure first; the throw below then ends the test, since a
        // reference can't stand for a missing component.
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
};

// The id equals the name, which lets other objects refer to it as "#name"; names used that way
// should be unique in a scene.
inline json at(const std::string& name, glm::vec3 p = {0, 0, 0}) {
    return json{{"name", name}, {"id", name}, {"position", {p.x, p.y, p.z}}};
}

}  // namespace proptest
