// Text layout: line breaks, wrapping at spaces within the width, words too long for a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text_layout.h"
#include "support/case_names.h"

namespace {

using platform::TextLine;
using platform::TextRun;

// Every byte 10 window pixels wide at size 10 (scaled with the size): the cases read as columns.
float monospace(const TextRun&, float px, std::string_view s) { return static_cast<float>(s.size()) * px; }

// At the default size and scale 1 each byte is 10 px wide, so a 19-byte text measures 190 px.
TextRun plain(std::string text, float size = 10.0f) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    return r;
}

// Joins the pieces of each line, so cases compare words without regard to run boundaries; a line
// with no pieces becomes an empty string and still counts.
std::vector<std::string> texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& l : lines) {
        std::string s;
        for (const auto& p : l.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

// A maxWidth of 0 means no wrapping; lines holds the expected text of each line, without the
// spaces dropped at a break.
struct WrapCase {
    const char* label;
    std::vector<TextRun> runs;
    float maxWidth;
    std::vector<std::string> lines;
};
class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksIntoLinesWithinTheWidth) {
    const WrapCase& c = GetParam();
    const std::vector<TextLine> lines = platform::layoutTextLines(c.runs, 1.0f, 10.0f, c.maxWidth, monospace);
    EXPECT_EQ(texts(lines), c.lines);
    for (const TextLine& l : lines) {
        float sum = 0.0f;
        for (const auto& p : l.pieces) sum += p.width;
        // The stored width must count just the pieces kept, so a space dropped at a break may not
        // linger in it: "the quick" is 90 px, not 100.
        EXPECT_FLOAT_EQ(l.width, sum);
        if (c.maxWidth > 0.0f) {
            EXPECT_LE(l.width, c.maxWidth) << "a line runs past its rectangle";
        }
    }
}

// The limit is inclusive: 190 px of text fits a width of 190. At 100, "the quick" takes 90 and
// adding " brown" would make 150, so the line breaks there and the space goes. A word too long for
// any line is cut where the width runs out, five letters at 50 px. The accented letters are two
// bytes each, so 20 px, and two of them fill 40. In the last case "reach 5000" spans two runs and
// takes 100 of 110 px.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextWrap,
    ::testing::Values(
        WrapCase{"no width: one line", {plain("the quick brown fox")}, 0.0f, {"the quick brown fox"}},
        WrapCase{"fits: one line", {plain("the quick brown fox")}, 190.0f, {"the quick brown fox"}},
        WrapCase{"wraps at the spaces", {plain("the quick brown fox")}, 100.0f, {"the quick", "brown fox"}},
        WrapCase{"a word per line", {plain("the quick brown fox")}, 50.0f, {"the", "quick", "brown", "fox"}},
        WrapCase{"line breaks kept", {plain("Goal:\n5000 coins in time")}, 100.0f, {"Goal:", "5000 coins", "in time"}},
        WrapCase{"an empty line kept", {plain("a\n\nb")}, 100.0f, {"a", "", "b"}},
        WrapCase{"no line starts with a space", {plain("aaaa    bbbb")}, 60.0f, {"aaaa", "bbbb"}},
        WrapCase{"a word longer than the line", {plain("abcdefghijkl")}, 50.0f, {"abcde", "fghij", "kl"}},
        WrapCase{"letters are never split", {plain("\xc3\xa9\xc3\xa9\xc3\xa9")}, 40.0f, {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        WrapCase{"styled runs wrap as one text", {plain("reach "), plain("5000"), plain(" coins now")}, 110.0f, {"reach 5000", "coins now"}}),
    testsupport::NameFromLabel{});

TEST(TextLayout, ALineIsAsTallAsItsLargestRun) {
    const auto lines = platform::layoutTextLines({plain("small "), plain("BIG", 30.0f)}, 2.0f, 10.0f, 0.0f, monospace);
    ASSERT_EQ(lines.size(), 1u);
    // The larger run sets the height: 30 at scale 2 is 60 px, times the line factor 1.15 gives 69.
    EXPECT_FLOAT_EQ(lines[0].height, 30.0f * 2.0f * 1.15f);
    // Six bytes at 20 px and three at 60 px make 300 px in all.
    EXPECT_FLOAT_EQ(lines[0].width, 6.0f * 20.0f + 3.0f * 60.0f) << "widths measured at the drawn size";
    ASSERT_EQ(lines[0].pieces.size(), 2u);
}

TEST(TextLayout, TheWidthIsInWindowPixelsAtTheScale) {
    // The same 100 px box holds half as much text at twice the UI scale.
    const auto at1 = platform::layoutTextLines({plain("aaaa bbbb cccc dddd")}, 1.0f, 10.0f, 100.0f, monospace);
    // Each byte is now 20 px wide, so one word takes 80 and two would need 180; at scale 1 two
    // words take 90 and fit.
    const auto at2 = platform::layoutTextLines({plain("aaaa bbbb cccc dddd")}, 2.0f, 10.0f, 100.0f, monospace);
    EXPECT_EQ(texts(at1), (std::vector<std::string>{"aaaa bbbb", "cccc dddd"}));
    EXPECT_EQ(texts(at2), (std::vector<std::string>{"aaaa", "bbbb", "cccc", "dddd"}));
}

}  // namespace
