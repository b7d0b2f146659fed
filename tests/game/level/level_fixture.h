// LevelFixture: a small gameplay scene around one levelmanager (four forms with their
// controls and cameras, four transformation objects, three dummy cars, colour parts,
// 40 start points and level entries made by a generator), the saved keys to start it
// with, and the diagnostic lines it writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/type_registry.h"
#include "frontend/levelselection.h"
#include "level/ThirdPersonCharacter.h"
#include "level/levelmanager.h"
#include "platform/animation/animation_system.h"
#include "platform/content/registry.h"
#include "platform/services/log.h"
#include "progress/savedkeys.h"
#include "support/engine_fixture.h"

namespace leveltest {

// Stands in for the mission briefing on the manager object: counts the typing starts.
struct BriefingProbe : platform::Component {
    int started = 0;
    platform::Routine missionbottomread() {
        ++started;
        co_return;
    }
};

inline void registerTypes() {
    app::registerAllTypes();
    auto& r = platform::Registry::instance();
    if (!r.find("LevelBriefingProbe"))
        r.add<BriefingProbe>("LevelBriefingProbe").op("missionbottomread", &BriefingProbe::missionbottomread);
}

using json = nlohmann::json;

inline std::string idRef(const std::string& id) { return "#" + id; }

inline json node(const std::string& name, bool active = true) {
    return json{{"name", name}, {"id", name}, {"active", active}};
}

inline json placed(const std::string& name, glm::vec3 pos, glm::vec3 euler = {0, 0, 0}, bool active = true) {
    json j = node(name, active);
    j["position"] = {pos.x, pos.y, pos.z};
    j["rotation"] = {euler.x, euler.y, euler.z};
    return j;
}

// A controller named `name` with an idle, a run and an attack state.
inline json controller(const std::string& name) {
    return json{{"name", name}, {"states", json::array({{{"name", "idle"}}, {{"name", "run"}}, {{"name", "attack"}}})}};
}
inline json avatar(const std::string& name) { return json{{"name", name}, {"parts", json::object()}}; }

// Where start point i (0-based) puts the robot: distinct for every level.
inline glm::vec3 startPoint(int i) { return {float(i) + 0.5f, 0.0f, 2.0f * float(i)}; }
inline float startYaw(int i) { return 9.0f * float(i); }
inline int coinGoal(int i) { return 1000 + 100 * i; }
inline int targetCount(int i) { return 3 + i; }

// Form poses as authored (local, under the shared parent "Forms").
inline constexpr glm::vec3 kRobotPos{1, 0, 1};
inline constexpr glm::vec3 kTigerPos{2, 0, 2};
inline constexpr glm::vec3 kCarPos{30, 0.5f, 40};
inline constexpr float kCarYaw = 90.0f;
inline constexpr glm::vec3 kFlyPos{7, 3, 7};
inline constexpr glm::vec3 kManagerPos{0, 0, -50};

struct SceneOptions {
    bool tigerAuthoredActive = true;  // false: the tiger's animator is first built when it is shown
};

inline json levelScene(const SceneOptions& o = {}) {
    json forms = placed("Forms", {100, 0, 0});
    json& fc = forms["children"] = json::array();
    fc.push_back(placed("Robot", kRobotPos));
    json tiger = placed("Tiger", kTigerPos, {}, o.tigerAuthoredActive);
    tiger["components"] = json::array({{{"type", "Animator"}, {"controller", controller("authored")}, {"avatar", avatar("authored")}},
                                       {{"type", "ThirdPersonCharacter"}}});
    fc.push_back(tiger);
    fc.push_back(placed("Car", kCarPos, {0, kCarYaw, 0}));
    fc.push_back(placed("FlyingCar", kFlyPos));
    for (int i = 0; i < 4; ++i) fc.push_back(placed("Trans" + std::to_string(i), {0, 9, 0}, {}, false));
    for (int i = 0; i < 3; ++i) fc.push_back(node("Dummy" + std::to_string(i), false));
    for (int i = 0; i < levelmanager::kLevelCount; ++i)
        fc.push_back(placed("Start" + std::to_string(i + 1), startPoint(i), {0, startYaw(i), 0}));

    json objects = json::array();
    objects.push_back(forms);
    json ui = node("UI");
    json& uc = ui["children"] = json::array();
    for (int i = 0; i < 4; ++i) uc.push_back(node("Controls" + std::to_string(i)));
    json minimap = node("Minimap");
    minimap["components"] = json::array({{{"type", "Minimap"}}});
    uc.push_back(minimap);
    json coins = node("Coins");
    coins["components"] = json::array({{{"type", "Text"}, {"text", "unset"}}});
    uc.push_back(coins);
    objects.push_back(ui);
    for (int i = 0; i < 4; ++i) objects.push_back(node("Camera" + std::to_string(i)));
    for (const char* c : {"ColourA0", "ColourB0", "ColourA1", "ColourA2"}) objects.push_back(node(c, false));
    objects.push_back(node("Env", false));
    objects.push_back(node("OtherCanvas", false));

    json lm = {{"type", "levelmanager"}};
    auto refs = [](std::initializer_list<std::string> ids) {
        json a = json::array();
        for (const auto& id : ids) a.push_back(idRef(id));
        return a;
    };
    lm["players"] = refs({"Robot", "Tiger", "Car", "FlyingCar"});
    lm["controls"] = refs({"Controls0", "Controls1", "Controls2", "Controls3"});
    lm["cameras"] = refs({"Camera0", "Camera1", "Camera2", "Camera3"});
    lm["Trans"] = refs({"Trans0", "Trans1", "Trans2", "Trans3"});
    lm["TransfromDumyCars"] = refs({"Dummy0", "Dummy1", "Dummy2"});
    lm["player1_colours"] = refs({"ColourA0", "ColourB0"});
    lm["player2_colours"] = refs({"ColourA1"});
    lm["player3_colours"] = refs({"ColourA2"});
    lm["minimap"] = idRef("Minimap");
    lm["coinstext"] = idRef("Coins");
    lm["env"] = idRef("Env");
    lm["othercanvas"] = idRef("OtherCanvas");
    lm["enemycoinsprefab"] = "coinpop";
    lm["dinoavat"] = json::array({avatar("av0"), avatar("av1"), avatar("av2")});
    lm["dinoanim"] = json::array({controller("ctl0"), controller("ctl1"), controller("ctl2")});
    // Three level templates and the per-level lists, padded out to 40 levels.
    json levels = json::array(), pos = json::array(), goals = json::array(), targets = json::array();
    for (int i = 0; i < levelmanager::kLevelCount; ++i) {
        levels.push_back("level" + std::to_string(i % 3 + 1));
        pos.push_back(idRef("Start" + std::to_string(i + 1)));
        goals.push_back(coinGoal(i));
        targets.push_back(targetCount(i));
    }
    lm["levels"] = levels;
    lm["playerpos"] = pos;
    lm["targetcoins"] = goals;
    lm["targets"] = targets;

    json manager = placed("Manager", kManagerPos, {0, 30, 0});
    manager["tag"] = "manager";
    manager["components"] = json::array({lm, {{"type", "LevelBriefingProbe"}}});
    objects.push_back(manager);

    json templates = json::object();
    for (int i = 1; i <= 3; ++i) templates["level" + std::to_string(i)] = json{{"name", "Level" + std::to_string(i)}, {"active", false}};
    templates["coinpop"] = json{{"name", "CoinPop"}};
    return json{{"objects", objects}, {"templates", templates}};
}

class LevelFixture : public testsupport::EngineFixture {
protected:
    std::vector<std::string> warnings;    // diagnostics of the level controller
    std::vector<std::string> debugLines;  // the game's debug log

    void SetUp() override {
        EngineFixture::SetUp();
        registerTypes();
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        platform::diag::setObserver([this](platform::diag::Severity, std::string_view tag, std::string_view msg) {
            if (tag == "levelmanager") warnings.emplace_back(msg);
        });
        platform::DebugLog::setObserver([this](std::string_view line) { debugLines.emplace_back(line); });
    }
    void TearDown() override {
        platform::diag::setObserver(nullptr);
        platform::DebugLog::setObserver(nullptr);
        levelselection::modeNumTemp = 0;
        EngineFixture::TearDown();
    }

    // Saves the level and character as the menus would and opens the scene.
    levelmanager& start(int level, int gun, const SceneOptions& o = {}) {
        store.setInt(savedkeys::selectedlevel, level);
        store.setInt(savedkeys::unlockedlevels, 40);
        store.setInt(savedkeys::Gun, gun);
        load(levelScene(o).dump());
        step(1);
        levelmanager* lm = levelmanager::instance.get();
        EXPECT_NE(lm, nullptr);
        return *lm;
    }

    // As start, with a scene the test has built on levelScene().
    levelmanager& startScene(int level, int gun, const json& scene) {
        store.setInt(savedkeys::selectedlevel, level);
        store.setInt(savedkeys::unlockedlevels, 40);
        store.setInt(savedkeys::Gun, gun);
        load(scene.dump());
        step(1);
        levelmanager* lm = levelmanager::instance.get();
        EXPECT_NE(lm, nullptr);
        return *lm;
    }

    platform::SceneObject* o(const std::string& name) { return engine->scene().find(name); }
    platform::SceneObject* any(const std::string& name) {
        // Inactive objects too: by path from the root.
        for (const char* root : {"Forms/", "UI/", ""})
            if (auto* s = engine->scene().findPath(root + name)) return s;
        return nullptr;
    }
    bool active(const std::string& name) {
        auto* s = any(name);
        EXPECT_NE(s, nullptr) << name;
        return s && s->activeInHierarchy();
    }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

// The manager object of a levelScene() and its levelmanager entry, to add to.
inline json& managerOf(json& scene) {
    for (json& o : scene["objects"])
        if (o["name"] == "Manager") return o;
    throw std::logic_error("levelScene has no Manager");
}
inline json& levelmanagerOf(json& scene) { return managerOf(scene)["components"][0]; }

// The form objects by index, as the controller lists them.
inline const char* kForms[4] = {"Robot", "Tiger", "Car", "FlyingCar"};

}  // namespace leveltest
