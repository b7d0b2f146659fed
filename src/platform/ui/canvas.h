// Canvas: the root of a screen-space UI tree, scaling a 1280x720 reference layout to the window.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/live_list.h"
#include "platform/ui/enum_codec.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

// Overlay canvases draw over everything; camera canvases sit over the 3D view but
// under the overlays (both cover the whole window).
enum class CanvasMode { Overlay, Camera };

class Canvas : public Component {
public:
    CanvasMode renderMode = CanvasMode::Overlay;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    ScaleMode scaleMode = ScaleMode::Fit;
    int sortingOrder = 0;  // higher draws on top and is hit first
    // Whether the d-pad, the arrow keys and the stick move a focus over its buttons (menus,
    // panels); the play controls turn it off, so steering never walks a focus over them.
    bool navigation = true;
    // The player's controls (sticks, form and action buttons): refused, though still drawn,
    // while the input system holds play.
    bool playControls = false;
    // Root canvases shown together as layers of one screen (the play screen's HUD and controls)
    // name the same group and are held at one UI scale, the one at which all of them still fit
    // together; a canvas without a group fits the window alone.
    std::string layoutGroup;

    // Window pixels per reference pixel for a window of this size.
    float scaleFactor(glm::vec2 window) const { return canvasScaleFactor(window, referenceResolution, scaleMode); }
    // True for a canvas with no canvas above it (nested canvases lay out inside their parent).
    bool isRoot() const;

    // Every canvas that is active and enabled now: the UI lays out from these instead of
    // searching the scene for them each frame.
    static const LiveList<Canvas>& live();

    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;

private:
    int liveSlot_ = -1;
};

// True when `c` sits under a canvas of player controls while play is held: it takes no
// press (pointer, key or pad) now.
bool heldAsPlayControl(const Component& c);

struct CanvasModeNames {
    static constexpr std::array<std::pair<std::string_view, CanvasMode>, 2> table() {
        return {{{"overlay", CanvasMode::Overlay}, {"camera", CanvasMode::Camera}}};
    }
};
struct ScaleModeNames {
    static constexpr std::array<std::pair<std::string_view, ScaleMode>, 4> table() {
        return {{{"fit", ScaleMode::Fit}, {"width", ScaleMode::MatchWidth}, {"height", ScaleMode::MatchHeight},
                 {"constant", ScaleMode::Constant}}};
    }
};
template <> struct FieldCodec<CanvasMode> : EnumCodec<CanvasMode, CanvasModeNames> {};
template <> struct FieldCodec<ScaleMode> : EnumCodec<ScaleMode, ScaleModeNames> {};

}  // namespace platform
