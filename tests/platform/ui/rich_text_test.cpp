// Rich text: each tag form, nesting, bad values and tags shown as written.
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"
#include "support/case_names.h"

namespace {

using platform::Color;
using platform::TextRun;
using platform::TextStyle;

// The tests feed marked-up strings to the rich text parser and compare the styled runs it returns
// with a table. Each Case pairs an input with its expected runs, and RichTextTable parses the
// input over a white, size 20 base style, then checks text, colour, size and both style flags run
// by run. The expected values are full styles, not differences from the base, so inherited
// settings are spelled out in every row. Two plain tests cover the stripping of tags and the
// reading of a single colour value.
struct Expect {
    std::string text;
    Color color;
    float size;
    bool bold;
    bool italic;
};

// An empty runs list means that the parser must return no runs at all, not one run with empty
// text.
struct Case {
    const char* label;
    std::string input;
    std::vector<Expect> runs;
};

const Color W{1, 1, 1, 1};
const Color R{1, 0, 0, 1};
const Color B{0, 0, 1, 1};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Case; without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class RichTextTable : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextTable, SplitsIntoRuns) {
    const Case& c = GetParam();
    TextStyle base;
    // White and 20 must match the W and 20 written in the table, because text outside tags keeps
    // the base style.
    base.color = W;
    base.size = 20;
    const std::vector<TextRun> runs = platform::parseRichText(c.input, base);
    // This has to stop the test: the loop below indexes both lists by i, and a shorter expected
    // list would be read past its end.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.label;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(std::string(c.label) + " run " + std::to_string(i));
        EXPECT_EQ(runs[i].text, c.runs[i].text);
        // The tolerance is about half of one 8-bit step (1/255 is 0.0039), so a channel that is
        // one step off fails, while grey may be 0.5 or 128/255.
        EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 0.002f);
        EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 0.002f);
        EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 0.002f);
        EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 0.002f);
        EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
        EXPECT_EQ(runs[i].bold, c.runs[i].bold);
        EXPECT_EQ(runs[i].italic, c.runs[i].italic);
    }
}

// Neighbouring text of equal style comes back as one run, as in the grey and gray case, where two
// tags give a single "ab". A known tag with a bad value is hidden but still takes its own closer:
// in "a<color=nonsense>b</color>c" inside red, the first closer ends the bad tag, so c is still
// red. Short hex digits are doubled, so the 8 in #f008 becomes 0x88, or 136/255. A closer ends its
// own kind even when another tag was opened later.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTable,
    ::testing::Values(
        Case{"plain", "Coins: 1200", {{"Coins: 1200", W, 20, false, false}}},
        Case{"empty", "", {}},
        Case{"named colour", "Coins: <color=red>1200</color>", {{"Coins: ", W, 20, false, false}, {"1200", R, 20, false, false}}},
        Case{"hex #rgb", "<color=#00f>x</color>", {{"x", B, 20, false, false}}},
        Case{"hex #rgba", "<color=#f008>x</color>", {{"x", {1, 0, 0, 0x88 / 255.0f}, 20, false, false}}},
        Case{"hex #rrggbb", "<color=#ff0000>x</color>y", {{"x", R, 20, false, false}, {"y", W, 20, false, false}}},
        Case{"hex #rrggbbaa", "<color=#0000ff80>x</color>", {{"x", {0, 0, 1, 128 / 255.0f}, 20, false, false}}},
        Case{"quoted value", "<color=\"red\">x</color>", {{"x", R, 20, false, false}}},
        Case{"grey and gray", "<color=grey>a</color><color=gray>b</color>", {{"ab", {0.5f, 0.5f, 0.5f, 1}, 20, false, false}}},
        Case{"size", "a<size=40>b</size>c", {{"a", W, 20, false, false}, {"b", W, 40, false, false}, {"c", W, 20, false, false}}},
        Case{"bold", "<b>x</b>y", {{"x", W, 20, true, false}, {"y", W, 20, false, false}}},
        Case{"italic", "<i>x</i>", {{"x", W, 20, false, true}}},
        Case{"nesting", "<color=red>a<color=blue>b</color>c</color>d",
             {{"a", R, 20, false, false}, {"b", B, 20, false, false}, {"c", R, 20, false, false}, {"d", W, 20, false, false}}},
        Case{"mixed nesting", "<b><color=red><i>x</i>y</color></b>z",
             {{"x", R, 20, true, true}, {"y", R, 20, true, false}, {"z", W, 20, false, false}}},
        Case{"crossed closers still close their own kind", "<b><color=red>x</b>y</color>",
             {{"x", R, 20, true, false}, {"y", R, 20, false, false}}},
        Case{"bad colour keeps the colour, tag hidden", "<color=red>a<color=nonsense>b</color>c</color>",
             {{"abc", R, 20, false, false}}},
        Case{"bad hex length", "<color=#12345>x</color>", {{"x", W, 20, false, false}}},
        Case{"bad size keeps the size, tag hidden", "<size=big>x</size>", {{"x", W, 20, false, false}}},
        Case{"unknown tag shown", "<u>x</u>", {{"<u>x</u>", W, 20, false, false}}},
        Case{"unmatched closer shown", "x</b>", {{"x</b>", W, 20, false, false}}},
        Case{"lone angle bracket", "a < b <color=red>c</color>", {{"a < b ", W, 20, false, false}, {"c", R, 20, false, false}}},
        Case{"unclosed tag at end", "a<color=red", {{"a<color=red", W, 20, false, false}}},
        Case{"colour without value is unknown", "<color>x", {{"<color>x", W, 20, false, false}}},
        Case{"unclosed open tag runs to the end", "<color=red>x", {{"x", R, 20, false, false}}}),
    testsupport::NameFromLabel());

// The same rule as in the table applies: known tags vanish, while the unknown u pair stays as
// ordinary text.
TEST(RichText, StripKeepsOnlyTheWords) {
    EXPECT_EQ(platform::stripRichText("Coins: <color=red>1200</color> <b>now</b> <u>!</u>"), "Coins: 1200 now <u>!</u>");
}

TEST(RichText, ColourValues) {
    Color c;
    EXPECT_TRUE(platform::parseColorValue("orange", c));
    // Orange has a green channel of 165/255, which is 0.647.
    EXPECT_NEAR(c.g, 0.647f, 0.001f);
    EXPECT_TRUE(platform::parseColorValue("CYAN", c));
    // c still held orange before this call, so equality also shows that all of its channels were
    // overwritten.
    EXPECT_EQ(c, Color(0, 1, 1, 1));
    // The length is right for the short form, but g is not a hex digit.
    EXPECT_FALSE(platform::parseColorValue("#ggg", c));
    // Starting with a known name is not enough; the whole word must match.
    EXPECT_FALSE(platform::parseColorValue("reddish", c));
}

}  // namespace
