// The command line: every flag, and a one-line error for anything wrong.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "support/case_names.h"

using app::parseCommandLine;

namespace {

TEST(CommandLine, ReadsEveryFlag) {
    auto r = parseCommandLine({"--headless", "--dt", "0.02", "--frames", "60", "--data-dir", "/tmp/x", "--content", "/c", "--scene",
                               "gameplay", "--level", "3", "--character", "2", "--input-script", "in.txt", "--trace", "t.jsonl",
                               "--screenshot", "s.png", "--no-ads", "--network", "carrier", "--seed", "42"});
    ASSERT_TRUE(r.options) << r.error;
    const app::Options& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.contentDir, "/c");
    EXPECT_EQ(o.scene, "gameplay");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.character, 2);
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.tracePath, "t.jsonl");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_TRUE(o.noAds);
    EXPECT_EQ(o.network, "carrier");
    EXPECT_EQ(o.seed, 42u);
}

TEST(CommandLine, DefaultsWithNoArguments) {
    auto r = parseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->frames, -1);
    EXPECT_NEAR(r.options->dt, 1.0 / 60.0, 1e-12);
    EXPECT_FALSE(r.options->level);
}

struct BadArgs {
    const char* label;
    std::vector<std::string> args;
    const char* mention;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineErrors, AreOneLineNamingTheProblem) {
    auto r = parseCommandLine(GetParam().args);
    EXPECT_FALSE(r.options);
    EXPECT_FALSE(r.help);
    EXPECT_NE(r.error.find(GetParam().mention), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineErrors,
                         ::testing::Values(BadArgs{"unknown flag", {"--bogus"}, "--bogus"},
                                           BadArgs{"frames without a value", {"--frames"}, "needs a value"},
                                           BadArgs{"frames in words", {"--frames", "ten"}, "ten"},
                                           BadArgs{"negative frames", {"--frames", "-1"}, "-1"},
                                           BadArgs{"zero dt", {"--dt", "0"}, "--dt"},
                                           BadArgs{"dt not a number", {"--dt", "nan"}, "nan"},
                                           BadArgs{"fractional level", {"--level", "1.5"}, "1.5"},
                                           BadArgs{"unknown network", {"--network", "wifi"}, "wifi"},
                                           BadArgs{"screenshot not a png", {"--screenshot", "shot.jpg"}, ".png"},
                                           BadArgs{"seed not a number", {"--seed", "x"}, "--seed"}),
                         testsupport::NameFromLabel());

TEST(CommandLine, HelpDocumentsEveryFlag) {
    auto r = parseCommandLine({"--help"});
    EXPECT_TRUE(r.help);
    for (const char* flag : {"--headless", "--dt", "--frames", "--data-dir", "--content", "--scene", "--level", "--character",
                             "--input-script", "--trace", "--screenshot", "--no-ads", "--network", "--seed"})
        EXPECT_NE(app::helpText().find(flag), std::string::npos) << flag;
}

}  // namespace
