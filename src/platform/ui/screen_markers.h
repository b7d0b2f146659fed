// ScreenMarkers: marks drawn over world points, such as a weapon's crosshair on the target it
// aims at. A mark lasts one frame: its owner renews it every frame it wants it seen, so an owner
// that is hidden, disabled or destroyed leaves nothing behind. Marks are projected with the main
// camera at the UI's screen size whenever asked, so headless runs know where they would be drawn.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/handle.h"

namespace platform {

struct MarkerStyle {
    Color color{1.0f, 0.25f, 0.2f, 0.9f};
    float size = 44.0f;  // reference pixels (1280x720 layout), scaled like the canvases
};

// A mark as it lands on the screen.
struct PlacedMarker {
    Ref<Tracked> owner;
    glm::vec3 world{0.0f};
    glm::vec2 screen{0.0f};  // window pixels, origin top left, y down
    float sizePixels = 0.0f;
    MarkerStyle style;
};

class ScreenMarkers {
public:
    // Marks `world` for this frame on behalf of `owner` (a second call replaces the first).
    void mark(Tracked& owner, glm::vec3 world, const MarkerStyle& style = {});
    // Drops every mark (the UI does it as each frame begins).
    void clear() { marks_.clear(); }
    std::size_t count() const { return marks_.size(); }

    // Every mark in front of the main camera, in window pixels for a screen of this size. Marks
    // behind the camera, and all of them when there is no camera, are left out.
    std::vector<PlacedMarker> placed(glm::vec2 screenSize) const;
    // The owner's mark as placed; false when it has none this frame or it is not on screen.
    bool placedFor(const Tracked& owner, glm::vec2 screenSize, PlacedMarker& out) const;

private:
    struct Mark {
        Ref<Tracked> owner;
        glm::vec3 world;
        MarkerStyle style;
    };
    std::vector<Mark> marks_;
};

}  // namespace platform
