// The canvas scaler's cap: a search along the scales between 100 % and the chosen one.
#include "platform/ui/canvas_fit.h"

#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// Half a pixel: rounding at a window edge does not take an element off it.
constexpr float kSlack = 0.5f;
// Elements closer than this are taken to touch: the search stops short of the scale at which
// two neighbours would just meet, so no rounding can make them overlap.
constexpr float kTouch = 0.05f;
// The search stops when the fitting scale is known to a tenth of a percent.
constexpr float kPrecision = 0.001f;

// Every element of the canvas (shown or not), laid out by its RectTransform alone, in tree order.
void layoutAuthored(const SceneObject& o, const Rect& parent, glm::vec2 pixelScale, bool isCanvas, std::vector<Rect>& out) {
    Rect here = parent;
    if (!isCanvas)
        if (const RectTransform* rt = o.getComponent<RectTransform>()) here = layoutRect(parent, rt->layout(), pixelScale);
    out.push_back(here);
    for (const SceneObject* child : o.children()) layoutAuthored(*child, here, pixelScale, false, out);
}

std::vector<Rect> authoredRects(std::span<const SceneObject* const> canvasObjects, glm::vec2 window, float uiScale) {
    std::vector<Rect> out;
    for (const SceneObject* canvasObject : canvasObjects) {
        const Canvas* canvas = canvasObject->getComponent<Canvas>();
        const float f = canvas ? canvas->scaleFactor(window) : 1.0f;
        layoutAuthored(*canvasObject, Rect{0, 0, window.x, window.y}, glm::vec2(f * uiScale), true, out);
    }
    return out;
}

bool hasArea(const Rect& r) { return r.w > kSlack && r.h > kSlack; }

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() + kTouch && b.x < a.right() + kTouch && a.y < b.bottom() + kTouch && b.y < a.bottom() + kTouch;
}

bool inside(const Rect& r, glm::vec2 window) {
    return r.x >= -kSlack && r.y >= -kSlack && r.right() <= window.x + kSlack && r.bottom() <= window.y + kSlack;
}

// True when the layout at `scaled` keeps apart what `base` (the same canvas at 100 %) keeps
// apart, and on the window what fits it there.
bool keepsLayout(const std::vector<Rect>& base, const std::vector<Rect>& scaled, glm::vec2 window) {
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (!hasArea(base[i])) continue;
        if (inside(base[i], window) && !inside(scaled[i], window)) return false;
        for (std::size_t j = i + 1; j < base.size(); ++j)
            if (hasArea(base[j]) && !overlap(base[i], base[j]) && overlap(scaled[i], scaled[j])) return false;
    }
    return true;
}

}  // namespace

float fittedUiScale(const SceneObject& canvasObject, glm::vec2 window, float uiScale) {
    const SceneObject* one[] = {&canvasObject};
    return fittedUiScale(one, window, uiScale);
}

float fittedUiScale(std::span<const SceneObject* const> canvasObjects, glm::vec2 window, float uiScale) {
    if (!(uiScale > 0.0f) || std::abs(uiScale - 1.0f) < kPrecision || window.x <= 0.0f || window.y <= 0.0f) return uiScale > 0.0f ? uiScale : 1.0f;
    const std::vector<Rect> base = authoredRects(canvasObjects, window, 1.0f);
    const auto keeps = [&](float s) { return keepsLayout(base, authoredRects(canvasObjects, window, s), window); };
    if (keeps(uiScale)) return uiScale;
    // 100 % keeps the layout by definition; move from there toward the chosen scale while it
    // still does (a layout only comes apart further the further it is scaled).
    float good = 1.0f, bad = uiScale;
    while (std::abs(bad - good) > kPrecision) {
        const float mid = 0.5f * (good + bad);
        (keeps(mid) ? good : bad) = mid;
    }
    return good;
}

}  // namespace platform
