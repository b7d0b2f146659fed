// The game's table of actions against its content: the first keys are the ones the buttons
// were authored with (so nothing changes for a player who never rebinds), every button of an
// action names one the table has, the table has no conflicts of its own, and the Controls
// panel has a row for each action.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/input_bindings.h"
#include "platform/input/key_names.h"
#include "progress/control_actions.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json scene(const char* name) {
    std::ifstream in(fs::path(IRONSHIFT_SOURCE_CONTENT_DIR) / "scenes" / name);
    return json::parse(in);
}

// Every component of every object, with the object's path.
void eachComponent(const json& objects, const std::string& path, const std::function<void(const std::string&, const json&)>& fn) {
    for (const json& o : objects) {
        const std::string here = path + "/" + o.value("name", "");
        for (const json& c : o.value("components", json::array())) fn(here, c);
        eachComponent(o.value("children", json::array()), here, fn);
    }
}

TEST(ControlActions, TheTableHasNoConflictOfItsOwn) {
    platform::InputBindings b(controlactions::defaults());
    std::string error;
    EXPECT_TRUE(b.fromJson(b.toJson(), &error)) << error;
    std::set<std::string> names;
    for (const platform::ActionBinding& a : controlactions::defaults()) {
        EXPECT_TRUE(names.insert(a.name).second) << a.name << " twice";
        EXPECT_FALSE(a.label.empty()) << a.name;
        for (const std::string& k : a.keys) EXPECT_TRUE(platform::isKnownKeyName(platform::normalizeKeyName(k))) << a.name << " " << k;
    }
}

TEST(ControlActions, EveryButtonOfAnActionWasAuthoredOnItsFirstKeyAndPadButton) {
    const platform::InputBindings table(controlactions::defaults());
    std::set<std::string> onScreen;
    eachComponent(scene("gameplay.json")["objects"], "", [&](const std::string& path, const json& c) {
        const std::string type = c.value("type", "");
        if ((type != "Button" && type != "TouchButton") || !c.contains("action")) return;
        const platform::ActionBinding* a = table.find(c["action"].get<std::string>());
        ASSERT_NE(a, nullptr) << path << " names the action " << c["action"];
        onScreen.insert(a->name);
        const std::string key = c.value(type == "Button" ? "hotkey" : "key", "");
        ASSERT_FALSE(a->keys.empty()) << a->name;
        EXPECT_EQ(platform::normalizeKeyName(key), a->keys.front()) << path;
        EXPECT_EQ(platform::normalizePadButtonName(c.value("padButton", "")), a->pad) << path;
    });
    // What has no button: the moves are the stick's, the two desktop keys the window's and the app's.
    for (const platform::ActionBinding& a : controlactions::defaults()) {
        const bool buttonless = a.name.rfind("Move", 0) == 0 || a.name == "Screenshot" || a.name == "SaveRecording";
        EXPECT_EQ(onScreen.count(a.name) == 1, !buttonless) << a.name;
    }
}

TEST(ControlActions, TheControlsPanelHasARowForEachAction) {
    std::size_t rows = 0;
    eachComponent(scene("mainmenu.json")["objects"], "", [&](const std::string&, const json& c) {
        if (c.value("type", "") == "controlsscreen") {
            rows = c["rows"].size();
            EXPECT_EQ(c["keytexts"].size(), rows);
            EXPECT_EQ(c["padtexts"].size(), rows);
            EXPECT_EQ(c["labeltexts"].size(), rows);
        }
    });
    EXPECT_EQ(rows, controlactions::defaults().size());
}

}  // namespace
