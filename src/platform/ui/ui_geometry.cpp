// Anchor layout, canvas scale and the shapes of image fills.
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

Rect layoutRect(const Rect& parent, const RectLayout& l, glm::vec2 pixelScale) {
    // Work with y up inside the parent, then flip into screen space at the end.
    const float ax0 = parent.w * l.anchorMin.x, ax1 = parent.w * l.anchorMax.x;
    const float ay0 = parent.h * l.anchorMin.y, ay1 = parent.h * l.anchorMax.y;
    const glm::vec2 size{(ax1 - ax0) + l.sizeDelta.x * pixelScale.x, (ay1 - ay0) + l.sizeDelta.y * pixelScale.y};
    // The pivot sits at the anchor reference point (interpolated by the pivot) plus the offset.
    const float refX = ax0 + (ax1 - ax0) * l.pivot.x + l.anchoredPosition.x * pixelScale.x;
    const float refY = ay0 + (ay1 - ay0) * l.pivot.y + l.anchoredPosition.y * pixelScale.y;
    const float left = refX - size.x * l.pivot.x;
    const float bottomUp = refY - size.y * l.pivot.y;  // distance of the element's bottom from the parent's bottom
    Rect r;
    r.x = parent.x + left;
    r.y = parent.y + parent.h - (bottomUp + size.y);
    r.w = size.x;
    r.h = size.y;
    return r;
}

Rect scaleRect(const Rect& rect, glm::vec2 pivot, glm::vec2 scale) {
    const float px = rect.x + rect.w * pivot.x;
    const float py = rect.y + rect.h * (1.0f - pivot.y);
    Rect r;
    r.x = px + (rect.x - px) * scale.x;
    r.y = py + (rect.y - py) * scale.y;
    r.w = rect.w * scale.x;
    r.h = rect.h * scale.y;
    return r;
}

float canvasScaleFactor(glm::vec2 window, glm::vec2 reference, ScaleMode mode) {
    if (reference.x <= 0 || reference.y <= 0 || window.x <= 0 || window.y <= 0) return 1.0f;
    const float sx = window.x / reference.x, sy = window.y / reference.y;
    switch (mode) {
        case ScaleMode::Fit: return std::min(sx, sy);
        case ScaleMode::MatchWidth: return sx;
        case ScaleMode::MatchHeight: return sy;
        case ScaleMode::Constant: return 1.0f;
    }
    return 1.0f;
}

Rect horizontalFill(const Rect& rect, float amount) {
    Rect r = rect;
    r.w = rect.w * std::clamp(amount, 0.0f, 1.0f);
    return r;
}

namespace {

// Keeps the part of a convex polygon on the side of the line (through o, direction d)
// where cross(d, p - o) >= 0.
std::vector<glm::vec2> clipHalfPlane(const std::vector<glm::vec2>& poly, glm::vec2 o, glm::vec2 d) {
    auto side = [&](glm::vec2 p) { return d.x * (p.y - o.y) - d.y * (p.x - o.x); };
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) {
            const float t = sa / (sa - sb);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

}  // namespace

std::vector<std::vector<glm::vec2>> radialFill(const Rect& rect, float amount) {
    std::vector<std::vector<glm::vec2>> pieces;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || rect.w <= 0 || rect.h <= 0) return pieces;
    const std::vector<glm::vec2> box{{rect.x, rect.y}, {rect.right(), rect.y}, {rect.right(), rect.bottom()}, {rect.x, rect.bottom()}};
    if (amount >= 1.0f) {
        pieces.push_back(box);
        return pieces;
    }
    const glm::vec2 c = rect.center();
    // Screen y is down, so clockwise on screen is increasing angle from "up" = (0, -1).
    auto dir = [](float turns) {
        const float a = turns * 6.28318530718f;
        return glm::vec2(std::sin(a), -std::cos(a));
    };
    // Wedges of at most a quarter turn: a rect cut by a wedge under half a turn stays convex.
    const int count = static_cast<int>(std::ceil(amount * 4.0f));
    for (int i = 0; i < count; ++i) {
        const float t0 = static_cast<float>(i) * 0.25f;
        const float t1 = std::min(amount, t0 + 0.25f);
        if (t1 <= t0) continue;
        // Keep the side clockwise of the start ray and anticlockwise of the end ray.
        std::vector<glm::vec2> poly = clipHalfPlane(box, c, dir(t0));
        poly = clipHalfPlane(poly, c, -dir(t1));
        if (poly.size() >= 3) pieces.push_back(std::move(poly));
    }
    return pieces;
}

float polygonArea(const std::vector<glm::vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

}  // namespace platform
