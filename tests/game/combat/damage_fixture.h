// DamageFixture: a small scene around the combat layer. A stand-in level controller on an
// object tagged "manager" (answers coinscount and failcall, implements combat::LevelLink),
// a target counter, the current form with a coin effect, a coin pop-up and a listener,
// with the trace, the audio system and the physics world; units are added per test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/type_registry.h"
#include "combat/DamageManager.h"
#include "combat/level_link.h"
#include "platform/audio/audio_system.h"
#include "platform/content/registry.h"
#include "platform/physics/physics_system.h"
#include "platform/render/particles.h"
#include "platform/services/trace.h"
#include "support/engine_fixture.h"

namespace combattest {

using json = nlohmann::json;

// The level controller as combat sees it: what it was paid and how often the level failed.
struct LevelProbe : platform::Component, combat::LevelLink {
    platform::ObjectRef popup, player, counter;
    std::vector<int> paid;
    int failed = 0;
    void coinscount(int coins) { paid.push_back(coins); }
    void failcall() { ++failed; }
    platform::SceneObject* coinPopup() const override { return popup.get(); }
    platform::SceneObject* currentPlayer() const override { return player.get(); }
    platform::SceneObject* targetCounter() const override { return counter.get(); }
};

struct CounterProbe : platform::Component {
    int dead = 0, extra = 0;
    void deadcounter() { ++dead; }
    void deadcounterextra() { ++extra; }
};

struct PickProbe : platform::Component {
    int effects = 0;
    void coinseffect() { ++effects; }
};

inline void registerTypes() {
    app::registerAllTypes();
    auto& r = platform::Registry::instance();
    if (r.find("CombatLevelProbe")) return;
    r.add<LevelProbe>("CombatLevelProbe")
        .field("popup", &LevelProbe::popup)
        .field("player", &LevelProbe::player)
        .field("counter", &LevelProbe::counter)
        .op("coinscount", &LevelProbe::coinscount)
        .op("failcall", &LevelProbe::failcall);
    r.add<CounterProbe>("CombatCounterProbe")
        .op("deadcounter", &CounterProbe::deadcounter)
        .op("deadcounterextra", &CounterProbe::deadcounterextra);
    r.add<PickProbe>("CombatPickProbe").op("coinseffect", &PickProbe::coinseffect);
}

inline json at(const std::string& name, glm::vec3 p = {0, 0, 0}, bool active = true) {
    return json{{"name", name}, {"id", name}, {"active", active}, {"position", {p.x, p.y, p.z}}};
}

// The scene without units: Manager, Counter, Form (the current player), Popup, Listener.
inline json baseScene(bool withPopup = true) {
    json manager = at("Manager", {0, 0, -50});
    manager["tag"] = "manager";
    json probe = {{"type", "CombatLevelProbe"}, {"player", "#Form"}, {"counter", "#Counter"}};
    if (withPopup) probe["popup"] = "#Popup";
    manager["components"] = json::array({probe});
    json counter = at("Counter");
    counter["components"] = json::array({{{"type", "CombatCounterProbe"}}});
    json form = at("Form", {0, 0, 40});
    form["components"] = json::array({{{"type", "CombatPickProbe"}}});
    json listener = at("Listener");
    listener["components"] = json::array({{{"type", "AudioListener"}}});
    json objects = json::array({manager, counter, form, listener});
    if (withPopup) objects.push_back(at("Popup", {0, 0, -50}, false));
    return json{{"objects", objects}, {"templates", json::object()}};
}

// A unit with a DamageManager of the given fields.
inline json unit(const std::string& name, const std::string& tag, json damage, glm::vec3 p = {0, 0, 0}) {
    json u = at(name, p);
    u["tag"] = tag;
    damage["type"] = "DamageManager";
    u["components"] = json::array({damage});
    return u;
}

class DamageFixture : public testsupport::EngineFixture {
protected:
    platform::Trace trace;
    std::string traceFile;
    platform::AudioSystem* audio = nullptr;

    void SetUp() override {
        registerTypes();
        traceFile = ::testing::TempDir() + "combat_trace_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(trace.open(traceFile));
        makeEngine(&trace);
        trace.setClock([this] { return platform::TraceClock{0, engine->time().time(), 0.0}; });
        audio = &engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        DamageManager::playerHP = 3000;  // as the level start sets it
    }
    void TearDown() override {
        trace.setClock(nullptr);
        EngineFixture::TearDown();
        DamageManager::playerHP = 0;
    }

    // Loads the scene and runs the first frame (every DamageManager has started).
    void open(const json& scene) {
        load(scene.dump());
        step(1);
    }

    platform::SceneObject* any(const std::string& path) { return engine->scene().findPath(path); }
    template <class T>
    T& comp(const std::string& path) {
        platform::SceneObject* o = any(path);
        if (!o) throw std::runtime_error("no object " + path);
        T* c = o->template getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    DamageManager& dm(const std::string& path) { return comp<DamageManager>(path); }
    LevelProbe& level() { return comp<LevelProbe>("Manager"); }
    CounterProbe& counter() { return comp<CounterProbe>("Counter"); }
    PickProbe& pick() { return comp<PickProbe>("Form"); }

    // The "combat" lines of one event written so far ("" for every combat line).
    std::vector<json> combatLines(const std::string& event = "") {
        std::vector<json> out;
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            json j = json::parse(line);
            if (j.value("kind", "") == "combat" && (event.empty() || j.value("event", "") == event)) out.push_back(j);
        }
        return out;
    }
    std::vector<json> traced(const std::string& kind) {
        std::vector<json> out;
        std::ifstream in(traceFile);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty())
                if (json j = json::parse(line); j.value("kind", "") == kind) out.push_back(j);
        return out;
    }

    // Steps whole frames of 1/50 s until `seconds` more game time has passed.
    void stepSeconds(double seconds) { step(static_cast<int>(seconds * 50.0 + 0.5), 0.02); }
};

}  // namespace combattest
