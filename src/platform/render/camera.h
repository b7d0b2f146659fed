// Camera: a perspective view from its object's transform (looking along +z, +y up).
//
// Which camera is the view: among active, enabled cameras whose object is tagged
// "MainCamera", the one with the highest `depth`; among equal depths, the one
// enabled most recently. So enabling another "MainCamera" rig switches the view,
// and disabling it falls back to the previous one. With no "MainCamera" camera at
// all, the same rule picks among every active camera.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/render_world.h"

namespace platform {

class Camera : public Listed<Camera, &RenderWorld::cameras> {
public:
    // ---- authored ----
    float fieldOfView = 60.0f;  // "fieldOfView": vertical, degrees
    float nearClip = 0.1f;      // "near"
    float farClip = 1000.0f;    // "far"
    int depth = 0;              // "depth": higher wins the view

    // World to view space (OpenGL convention: the camera looks down -z in view space).
    glm::mat4 viewMatrix() const;
    // Perspective projection for an aspect ratio (width / height).
    glm::mat4 projectionMatrix(float aspect) const;
    // A world point as viewport coordinates: x, y in 0..1 from the bottom left, z = distance in front (negative: behind).
    glm::vec3 worldToViewport(glm::vec3 world, float aspect) const;
    // A world point as window pixels (origin top left, y down) for a screen of that size; false
    // when it lies behind the camera (out is then left alone). Points off the sides still project.
    bool worldToScreen(glm::vec3 world, glm::vec2 screenSize, glm::vec2& out) const;

    // The camera that is the view now (see the rule above), or null.
    static Camera* main();
};

}  // namespace platform
