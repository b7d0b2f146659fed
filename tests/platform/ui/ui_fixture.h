// UiFixture: an engine with a trace file, the UI/input/audio systems and a probe
// behaviour whose operations record how buttons and sliders called them.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/services/trace.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace uitest {

// Records the calls bindings make.
struct Probe : platform::Component {
    int paused = 0;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> strings;
    void Paused() { ++paused; }
    void AddCoins(int n) { ints.push_back(n); }
    void SetVolume(float v) { floats.push_back(v); }
    void Say(const std::string& s) { strings.push_back(s); }
};

inline void registerTypes() {
    auto& r = platform::Registry::instance();
    platform::registerUiTypes(r);
    platform::registerAudioTypes(r);
    if (!r.find("UiProbe"))
        r.add<Probe>("UiProbe")
            .op("Paused", &Probe::Paused)
            .op("AddCoins", &Probe::AddCoins)
            .op("SetVolume", &Probe::SetVolume)
            .op("Say", &Probe::Say);
}

class UiFixture : public testsupport::EngineFixture {
protected:
    platform::Trace trace;
    std::string traceFile;
    platform::InputSystem* input = nullptr;
    platform::UISystem* ui = nullptr;
    platform::AudioSystem* audio = nullptr;

    void SetUp() override {
        registerTypes();
        // The process id too: other builds' tests may run beside these, with the same names.
        traceFile = ::testing::TempDir() + "ui_trace_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(trace.open(traceFile));
        makeEngine(&trace);
        input = &engine->addSystem(std::make_unique<platform::InputSystem>(false));
        ui = &engine->addSystem(std::make_unique<platform::UISystem>(input));
        audio = &engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        ui->setScreenSize({1280, 720});
    }

    // Every trace line of a kind written so far.
    std::vector<nlohmann::json> traced(const std::string& kind) {
        std::vector<nlohmann::json> out;
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            nlohmann::json j = nlohmann::json::parse(line);
            if (j.value("kind", "") == kind) out.push_back(j);
        }
        return out;
    }

    template <class T>
    T& comp(const std::string& path) {
        platform::SceneObject* o = obj(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    // Presses and releases the mouse at a window point over the next two frames.
    void tap(glm::vec2 p) {
        input->queuePointer(0, platform::PointerSample::Kind::Down, p);
        step();
        input->queuePointer(0, platform::PointerSample::Kind::Up, p);
        step();
    }
};

}  // namespace uitest
