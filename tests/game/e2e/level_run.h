// LevelRun: the real gameplay scene run headless from an input script in a fresh data
// directory (level 1 unlocked, 250 coins saved), and the trace it leaves, read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "platform/store/sqlite_store.h"

namespace e2e {

namespace fs = std::filesystem;

struct TraceRun {
    std::vector<nlohmann::json> lines;

    static bool matches(const nlohmann::json& j, const std::string& kind, const nlohmann::json& match) {
        if (j["kind"] != kind) return false;
        for (auto it = match.begin(); it != match.end(); ++it)
            if (!j.contains(it.key()) || j[it.key()] != it.value()) return false;
        return true;
    }
    // The game time of the first line of `kind` whose fields include every one of `match`.
    double when(const std::string& kind, const nlohmann::json& match = nlohmann::json::object()) const {
        for (const auto& j : lines)
            if (matches(j, kind, match)) return j["game_time"].get<double>();
        return -1.0;
    }
    int count(const std::string& kind, const nlohmann::json& match) const {
        int n = 0;
        for (const auto& j : lines) n += matches(j, kind, match);
        return n;
    }
};

class LevelRun : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("ironshift-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A player who has opened the level selection once: level 1 unlocked and chosen.
        auto store = platform::SqliteStore::open(dir / "data");
        store->setInt("unlockedlevels", 1);
        store->setInt("Cash", 250);
    }
    void TearDown() override { fs::remove_all(dir); }

    TraceRun play(const std::string& script, long long frames, int level = 1) {
        std::ofstream(dir / "input.txt") << script;
        app::Options o;
        o.headless = true;
        o.frames = frames;
        o.scene = "gameplay";
        o.level = level;
        o.network = "none";  // no advert panels: the same run on every machine
        o.dataDir = (dir / "data").string();
        o.tracePath = (dir / "trace.jsonl").string();
        o.inputScript = (dir / "input.txt").string();
        EXPECT_EQ(app::runGame(o), 0);
        TraceRun r;
        std::ifstream in(dir / "trace.jsonl");
        std::string s;
        while (std::getline(in, s))
            if (!s.empty()) r.lines.push_back(nlohmann::json::parse(s));
        return r;
    }
};

}  // namespace e2e
