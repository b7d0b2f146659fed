// How far the player's UI scale may grow (or shrink) one canvas on a window: the scale that
// keeps its authored layout whole, so a HUD laid out edge to edge never covers itself.
#pragma once

#include <span>

#include <glm/glm.hpp>

namespace platform {

class SceneObject;

// The UI scale a root canvas is drawn at on a window of this size: the player's `uiScale`,
// or, where that would make two of its elements overlap that lie apart at 100 % or push an
// element that fits the window at 100 % off it, the scale nearest to it (between 1 and
// `uiScale`) that keeps the layout whole. Every element is judged, shown or not, by its
// RectTransform alone (tweens and other transient local scales aside), so a panel that
// appears or a pulsing button never changes the scale of the canvas under it.
float fittedUiScale(const SceneObject& canvasObject, glm::vec2 window, float uiScale);
// The same for root canvases drawn over each other as layers of one screen (a canvas's
// `layoutGroup`): one scale for all of them, so no layer grows over another's elements.
float fittedUiScale(std::span<const SceneObject* const> canvasObjects, glm::vec2 window, float uiScale);

}  // namespace platform
