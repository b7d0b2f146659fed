// Screen-space geometry for the UI: rectangles, anchor layout, radial fill shapes.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace platform {

// A screen rectangle in window pixels, y down (origin at the window's top-left).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + w, y + h}; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // True when p lies inside (edges included).
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The authored placement of an element inside its parent. Anchors and pivot are in
// 0..1 of the parent with y up (0 = bottom), as designers think of them; offsets are in
// reference pixels with y up.
struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

// Places an element in its parent's screen rect. pixelScale turns reference pixels into
// window pixels (the canvas scale times any scaling of the ancestors).
Rect layoutRect(const Rect& parent, const RectLayout& layout, glm::vec2 pixelScale);

// Scales a rect about a pivot given in 0..1 with y up.
Rect scaleRect(const Rect& rect, glm::vec2 pivot, glm::vec2 scale);

// The canvas scale for a window: how many window pixels one reference pixel is.
enum class ScaleMode { Fit, MatchWidth, MatchHeight, Constant };
float canvasScaleFactor(glm::vec2 window, glm::vec2 reference, ScaleMode mode);

// The part of a rect a horizontal fill of `amount` covers (from the left).
Rect horizontalFill(const Rect& rect, float amount);

// Convex pieces (each a polygon, screen points) that together cover the part of `rect`
// swept clockwise from 12 o'clock around its centre by amount*360 degrees.
std::vector<std::vector<glm::vec2>> radialFill(const Rect& rect, float amount);

// Area of a simple polygon (absolute value).
float polygonArea(const std::vector<glm::vec2>& polygon);

}  // namespace platform
