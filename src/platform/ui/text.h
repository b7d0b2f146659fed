// Text: a label drawn in DejaVu Sans, with rich-text tags when enabled.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/enum_codec.h"
#include "platform/ui/rich_text.h"

namespace platform {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Component {
public:
    std::string text;
    float fontSize = 24.0f;  // reference pixels
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    bool richText = true;
    bool bold = false;
    // Breaks at spaces to stay inside the rectangle's width (while the player's setting allows);
    // off for a label that must stay on one line.
    bool wrap = true;

    // The label split into runs, sizes in reference pixels (plain text gives one run).
    std::vector<TextRun> runs() const;
    // Sets the string (the game writes labels like this every frame).
    void setText(std::string s) { text = std::move(s); }
};

struct TextAlignNames {
    static constexpr std::array<std::pair<std::string_view, TextAlign>, 9> table() {
        return {{{"topLeft", TextAlign::TopLeft}, {"top", TextAlign::Top}, {"topRight", TextAlign::TopRight},
                 {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right},
                 {"bottomLeft", TextAlign::BottomLeft}, {"bottom", TextAlign::Bottom}, {"bottomRight", TextAlign::BottomRight}}};
    }
};
template <> struct FieldCodec<TextAlign> : EnumCodec<TextAlign, TextAlignNames> {};

}  // namespace platform
