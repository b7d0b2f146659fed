// Rich text: splits a label like "Coins: <color=red>1200</color>" into styled runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"

namespace platform {

// The style a run of text is drawn with.
struct TextStyle {
    Color color;
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One stretch of text in one style.
struct TextRun {
    std::string text;
    Color color;
    float size = 14.0f;
    bool bold = false;
    bool italic = false;
};

// Splits text into runs. Tags: <color=...>, <size=N>, <b>, <i> and their closing tags,
// nested with a stack. Unknown or unmatched tags are shown as written; a colour that
// cannot be read keeps the current colour and the tag itself is still hidden.
// Neighbouring runs of the same style are merged; empty runs are dropped.
std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base);

// The text without any recognised tags (what the runs spell out).
std::string stripRichText(std::string_view text);

// Reads a colour name (red, green, blue, white, black, yellow, cyan, magenta, grey/gray,
// orange, purple, brown, lime, navy, teal, silver, maroon, olive, clear) or #rgb, #rgba,
// #rrggbb, #rrggbbaa. False when it is neither.
bool parseColorValue(std::string_view text, Color& out);

}  // namespace platform
