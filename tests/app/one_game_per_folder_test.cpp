// One game process per data folder: two copies adding rewards to one balance would each
// overwrite the other's coins, so a second start on the same folder is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/game_process.h"
#include "platform/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using apptest::GameProcess;

// Builds the arguments for a run with no window, adverts or network on the given data folder, then
// appends the test's own. Each start in these tests goes through it, so runs differ only in their
// folder and extra arguments.
std::vector<std::string> headless(const fs::path& data, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--no-ads", "--network", "none", "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(OneGamePerFolder, ASecondStartOnTheSameFolderSaysSoAndExitsTwo) {
    platform::testing::TempDir dir;
    const fs::path data = dir / "data";
    GameProcess first(headless(data, {"--trace", (dir / "first.jsonl").string()}), dir / "first");
    // Waiting for this trace line means the first copy is well into its start before the second
    // begins; otherwise the two would race and either could be the one refused.
    ASSERT_TRUE(apptest::waitForText(dir / "first.jsonl", "\"scene_load\"", first)) << first.stderrText();

    GameProcess second(headless(data, {"--frames", "5", "--trace", (dir / "second.jsonl").string()}), dir / "second");
    EXPECT_EQ(second.wait(), 2);
    const std::string err = second.stderrText();
    // One newline means the refusal is exactly one line, which must hold the reason, the folder
    // and the option that picks another.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("already running"), std::string::npos) << err;
    EXPECT_NE(err.find(data.string()), std::string::npos) << err;
    EXPECT_NE(err.find("--data-dir"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "second.jsonl")) << "the refused copy wrote nothing";
    EXPECT_TRUE(first.running()) << "the first copy plays on";

    // Another folder is another player's: it runs beside the first.
    GameProcess other(headless(dir / "other", {"--frames", "5"}), dir / "other");
    EXPECT_EQ(other.wait(), 0) << other.stderrText();
}

TEST(OneGamePerFolder, AKilledGameNeverBlocksTheNextStart) {
    platform::testing::TempDir dir;
    const fs::path data = dir / "data";
    for (int round = 0; round < 2; ++round) {
        GameProcess doomed(headless(data, {"--trace", (dir / "doomed.jsonl").string()}), dir / "doomed");
        ASSERT_TRUE(apptest::waitForText(dir / "doomed.jsonl", "\"scene_load\"", doomed)) << doomed.stderrText();
        // SIGKILL cannot be caught, so the game gets no chance to tidy up the folder. killHard
        // also waits for the exit, so the next start never meets a process still dying.
        doomed.killHard();
    }
    GameProcess next(headless(data, {"--frames", "5"}), dir / "next");
    EXPECT_EQ(next.wait(), 0) << next.stderrText();
}

}  // namespace
