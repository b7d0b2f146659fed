// The command line: every flag, and a one-line error for anything wrong.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "support/case_names.h"

using app::parseCommandLine;

namespace {

// Feeds word lists to parseCommandLine and checks the three parts of its result: the options, the
// error text and the help flag. Accepted lines are checked field by field, both with flags given
// and with none. Two tables of cases then cover the optional folder of --validate-content and the
// refused lines, where the options must be unset and the error must be a single line. The last
// test holds the help text against a list of flags.
TEST(CommandLine, ReadsEveryFlag) {
    auto r = parseCommandLine({"--headless", "--dt", "0.02", "--frames", "60", "--data-dir", "/tmp/x", "--content", "/c", "--scene",
                               "gameplay", "--level", "3", "--character", "2", "--input-script", "in.txt", "--trace", "t.jsonl",
                               "--screenshot", "s.png", "--no-ads", "--network", "carrier", "--seed", "42", "--physics-threads", "1", "--frame-stats",
                               "--attract-delay", "2.5", "--graphics", "fast"});
    // Stops the test when parsing failed, since the next line dereferences the options; the
    // parser's own error is printed as the reason.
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
    EXPECT_EQ(o.physicsThreads, 1);
    EXPECT_TRUE(o.frameStats);
    EXPECT_DOUBLE_EQ(o.attractDelay, 2.5);
    // The word "fast" must arrive as the enum value, not as text, unlike the network above, which
    // stays a string.
    EXPECT_EQ(o.graphics, platform::GraphicsQuality::Fast);
}

TEST(CommandLine, KeepsItsWordsForRecordings) {
    const std::vector<std::string> words = {"--scene", "gameplay", "--record", "run.jsonl", "--level", "3"};
    auto r = parseCommandLine(words);
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->recordFile, "run.jsonl");
    // The kept words include --record and its file, in the order given, so nothing may be stripped
    // or reordered.
    EXPECT_EQ(r.options->commandLine, words);
    // --replay is accepted beside other flags such as --headless; its clash with --record is a row
    // of the error table below.
    auto p = parseCommandLine({"--replay", "bug.jsonl", "--headless"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->replayFile, "bug.jsonl");
}

TEST(CommandLine, DefaultsWithNoArguments) {
    auto r = parseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    // -1 means that no --frames was given. The same number typed on the command line is refused,
    // as the "negative frames" row below expects, so it cannot be confused with the default.
    EXPECT_EQ(r.options->frames, -1);
    // The tolerance lets the default differ from 1/60 by rounding, since that fraction has no
    // exact binary form.
    EXPECT_NEAR(r.options->dt, 1.0 / 60.0, 1e-12);
    EXPECT_FALSE(r.options->level);
    EXPECT_EQ(r.options->physicsThreads, 0) << "physics threads are chosen from the cores by default";
    EXPECT_DOUBLE_EQ(r.options->attractDelay, 30.0) << "the menu's demo after half a minute";
    // Checked for being unset rather than for a quality, so that a default is not mistaken for a
    // choice made on the command line.
    EXPECT_FALSE(r.options->graphics) << "display.json's graphics setting unless the command line names one";
}

// --validate-content takes a folder when the next word is not another option.
struct ValidateArgs {
    // Goes to NameFromLabel for the test's name. Keep the labels of one table distinct, because
    // gtest refuses two tests of the same name in a suite.
    const char* label;
    std::vector<std::string> args;
    std::string contentDir;
    bool headless;
};

class ValidateContentArgs : public ::testing::TestWithParam<ValidateArgs> {};

// The headless flag is compared as well as the folder: it shows whether a following --headless was
// read as an option of its own or swallowed as the folder's name.
TEST_P(ValidateContentArgs, FolderIsOptional) {
    auto r = parseCommandLine(GetParam().args);
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->validateContent);
    EXPECT_EQ(r.options->contentDir, GetParam().contentDir);
    EXPECT_EQ(r.options->headless, GetParam().headless);
}

// With --headless next, the folder stays empty and headless turns true. In the last row the folder
// set earlier by --content must survive a --validate-content that names none.
INSTANTIATE_TEST_SUITE_P(CommandLine, ValidateContentArgs,
                         ::testing::Values(ValidateArgs{"no folder", {"--validate-content"}, "", false},
                                           ValidateArgs{"a folder", {"--validate-content", "mods/content"}, "mods/content", false},
                                           ValidateArgs{"another option next", {"--validate-content", "--headless"}, "", true},
                                           ValidateArgs{"the folder from --content", {"--content", "c", "--validate-content"}, "c", false}),
                         testsupport::NameFromLabel());

struct BadArgs {
    const char* label;
    std::vector<std::string> args;
    // Text the error must contain: the offending word ("ten"), the flag ("--dt") or part of the
    // explanation ("needs a value").
    const char* mention;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

// Both the options and the help flag must be off, so a refused line cannot pass for a request for
// help. Searching for a newline also rules out one at the end of the message.
TEST_P(CommandLineErrors, AreOneLineNamingTheProblem) {
    auto r = parseCommandLine(GetParam().args);
    EXPECT_FALSE(r.options);
    EXPECT_FALSE(r.help);
    EXPECT_NE(r.error.find(GetParam().mention), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// The "nan" rows matter because every ordered comparison with NaN is false, so a test such as "dt
// <= 0" alone would let it through. An empty name after --replay is a word that is present, so it
// gets a different message from a missing value. The folder named twice is tried in both orders,
// since either flag can come second.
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
                                           BadArgs{"seed not a number", {"--seed", "x"}, "--seed"},
                                           BadArgs{"negative attract delay", {"--attract-delay", "-1"}, "--attract-delay"},
                                           BadArgs{"attract delay not a number", {"--attract-delay", "nan"}, "nan"},
                                           BadArgs{"content folder named twice", {"--content", "a", "--validate-content", "b"}, "once"},
                                           BadArgs{"record without a file", {"--record"}, "needs a value"},
                                           BadArgs{"replay of an empty name", {"--replay", ""}, "a file"},
                                           BadArgs{"record and replay together", {"--record", "a.jsonl", "--replay", "b.jsonl"}, "cannot go together"},
                                           BadArgs{"content folder named twice, other order", {"--validate-content", "b", "--content", "a"}, "once"},
                                           BadArgs{"negative physics threads", {"--physics-threads", "-2"}, "--physics-threads"},
                                           BadArgs{"graphics not offered", {"--graphics", "ultra"}, "auto, full or fast"},
                                           BadArgs{"graphics without a value", {"--graphics"}, "needs a value"}),
                         testsupport::NameFromLabel());

TEST(CommandLine, HelpDocumentsEveryFlag) {
    auto r = parseCommandLine({"--help"});
    EXPECT_TRUE(r.help);
    // This list is kept by hand, so a new flag must be added here to be covered. No flag in it is
    // the start of another ("--frames" is not found in "--frame-stats"), so a longer flag's entry
    // cannot stand in for a shorter one's.
    for (const char* flag : {"--headless", "--dt", "--frames", "--data-dir", "--content", "--scene", "--level", "--character",
                             "--input-script", "--trace", "--screenshot", "--no-ads", "--network", "--seed", "--validate-content", "--record", "--replay",
                             "--physics-threads", "--frame-stats", "--attract-delay", "--graphics"})
        EXPECT_NE(app::helpText().find(flag), std::string::npos) << flag;
}

}  // namespace
