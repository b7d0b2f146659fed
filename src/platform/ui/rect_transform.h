// RectTransform: where a UI element sits inside its parent (anchors, pivot, offsets).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

// Anchors and pivot are 0..1 of the parent rect with y up; anchoredPosition and sizeDelta
// are reference pixels. The object's Transform local scale (x, y) scales the element and
// its children about the pivot; its local z rotation turns the drawn element.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // The authored placement as one value.
    RectLayout layout() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void stretch();

    // The screen rect from the last UI layout (window pixels, y down).
    const Rect& screenRect() const { return screenRect_; }
    // Window pixels per reference pixel at this element, from the last layout.
    glm::vec2 pixelScale() const { return pixelScale_; }
    // Degrees (anticlockwise on screen) the element is drawn turned by, from the last layout.
    float screenRotation() const { return screenRotation_; }

    // Lays this element out now for a window of the given size (and the player's UI scale, held
    // back where the canvas's layout would not fit: fittedUiScale), walking up to its canvas.
    Rect computeScreenRect(glm::vec2 window, float uiScale = 1.0f) const;

    // Layout side: stores the results of a layout pass.
    void setLayoutResult(const Rect& rect, glm::vec2 pixelScale, float rotation) {
        screenRect_ = rect;
        pixelScale_ = pixelScale;
        screenRotation_ = rotation;
    }

private:
    Rect screenRect_;
    glm::vec2 pixelScale_{1.0f};
    float screenRotation_ = 0.0f;
};

struct ElementPlacement {
    Rect rect;
    glm::vec2 pixelScale{1.0f};
    float rotation = 0.0f;
};

// Places one object inside a parent placement: its RectTransform if it has one, else it
// fills the parent. The object's local scale and z rotation are applied.
ElementPlacement placeElement(const SceneObject& object, const ElementPlacement& parent);

// The placement of a root canvas's area for a window size. uiScale (the canvas's fitted UI
// scale) multiplies the canvas's own scale: every element and its text grow about its anchors.
ElementPlacement canvasPlacement(const SceneObject& canvasObject, glm::vec2 window, float uiScale = 1.0f);

}  // namespace platform
