// RectTransform layout: one element inside its parent, and a walk up to the canvas.
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_fit.h"

namespace platform {

// Lays elements out from the top down: each placement is worked out from its parent's rect, pixel
// scale and rotation. computeScreenRect() climbs from the element to its root canvas, then runs
// placeElement() back down that chain.
void RectTransform::stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

ElementPlacement placeElement(const SceneObject& object, const ElementPlacement& parent) {
    ElementPlacement out;
    const glm::vec3 s = object.transform().localScale();
    const glm::vec2 scale{s.x, s.y};
    if (const RectTransform* rt = object.getComponent<RectTransform>()) {
        out.rect = scaleRect(layoutRect(parent.rect, rt->layout(), parent.pixelScale), rt->pivot, scale);
    } else {
        // Without a RectTransform an object takes its parent's whole rect, scaled about the centre
        // instead of a pivot.
        out.rect = scaleRect(parent.rect, glm::vec2(0.5f), scale);
    }
    // Local scales multiply down the chain, so children of an element at 0.5 under a parent at 2
    // are laid out at 1.
    out.pixelScale = parent.pixelScale * scale;
    float z = object.transform().localEulerAngles().z;
    // Brings the angle to a signed turn, so 350 adds -10 to the parent's rotation.
    if (z > 180.0f) z -= 360.0f;
    out.rotation = parent.rotation + z;
    return out;
}

ElementPlacement canvasPlacement(const SceneObject& canvasObject, glm::vec2 window, float uiScale) {
    ElementPlacement p;
    p.rect = Rect{0, 0, window.x, window.y};
    const Canvas* canvas = canvasObject.getComponent<Canvas>();
    const float f = canvas ? canvas->scaleFactor(window) : 1.0f;
    p.pixelScale = glm::vec2(f * uiScale);
    return p;
}

Rect RectTransform::computeScreenRect(glm::vec2 window, float uiScale) const {
    // The chain from the root canvas down to this element.
    std::vector<const SceneObject*> chain;
    const SceneObject* rootCanvas = nullptr;
    // The root canvas is not put in the chain because canvasPlacement() stands for it; a nested
    // canvas that is not a root is laid out like any element.
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        if (const Canvas* c = o->getComponent<Canvas>(); c && c->isRoot()) {
            rootCanvas = o;
            break;
        }
        chain.push_back(o);
    }
    if (!rootCanvas) {
        // Not under a canvas: lay out against the window at scale 1.
        ElementPlacement p{Rect{0, 0, window.x, window.y}, glm::vec2(1.0f), 0.0f};
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = placeElement(**it, p);
        return p.rect;
    }
    ElementPlacement p = canvasPlacement(*rootCanvas, window, fittedUiScale(*rootCanvas, window, uiScale));
    // The chain was filled from the element upwards, so it is walked in reverse to place each
    // parent before its child.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = placeElement(**it, p);
    return p.rect;
}

}  // namespace platform
