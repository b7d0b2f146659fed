// UiImage (content type "Image"): a filled rectangle, procedural sprite or texture, optionally partly filled.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/enum_codec.h"

namespace platform {

enum class FillMethod { Horizontal, Radial };

// Sprites: "" or "white" (a plain rect), "rounded", "circle", "ring", "arrow", "star", or the name of a
// texture the renderer knows (drawn as a plain rect when it knows none).
class UiImage : public Component {
public:
    Color color{1, 1, 1, 1};
    std::string sprite;
    float fillAmount = 1.0f;  // 0..1
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = false;  // true: blocks presses to elements under it

    // Sets the fill, clamped to 0..1.
    void setFillAmount(float amount);
};

struct FillMethodNames {
    static constexpr std::array<std::pair<std::string_view, FillMethod>, 2> table() {
        return {{{"horizontal", FillMethod::Horizontal}, {"radial", FillMethod::Radial}}};
    }
};
template <> struct FieldCodec<FillMethod> : EnumCodec<FillMethod, FillMethodNames> {};

}  // namespace platform
