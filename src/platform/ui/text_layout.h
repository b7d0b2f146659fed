// Text layout: a label's runs broken into lines at its line breaks and, when it wraps, at the
// spaces that keep each line within its rectangle's width (a word wider than the whole line is
// broken between its letters). Pure: the width of a piece comes from `measure`.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/rich_text.h"

namespace platform {

struct TextPiece {
    TextRun run;       // the style (its size in reference pixels)
    std::string text;  // the part of the run on this line
    float width = 0;   // window pixels
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;   // window pixels
    float height = 0;  // window pixels, the line's spacing included
};

// The width in window pixels of `text` drawn in `run`'s style at `pixelSize`.
using TextMeasure = std::function<float(const TextRun& run, float pixelSize, std::string_view text)>;

// Lays `runs` out in lines. `scale` turns reference pixels into window pixels; `fontSize` (in
// reference pixels) is the least height of a line; `maxWidth` <= 0 breaks only at '\n'.
std::vector<TextLine> layoutTextLines(const std::vector<TextRun>& runs, float scale, float fontSize, float maxWidth,
                                      const TextMeasure& measure);

}  // namespace platform
