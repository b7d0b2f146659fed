// Light: the scene's directional light (sun), shining along its object's +z, with
// the ambient colour and the shadow settings. The most recently enabled light is used.
#pragma once

#include <cstdint>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/render_world.h"

namespace platform {

class Light : public Listed<Light, &RenderWorld::lights> {
public:
    // ---- authored ----
    Color color{1.0f, 0.97f, 0.9f};        // "color"
    float intensity = 1.0f;                // "intensity"
    Color ambient{0.32f, 0.36f, 0.44f};    // "ambient": light from the sky on every surface
    bool shadows = true;                   // "shadows"
    float shadowStrength = 0.75f;          // "shadowStrength": 0 none .. 1 black
    float shadowDistance = 80.0f;          // "shadowDistance": metres of shadow around the view

    // The light in use now, or null.
    static Light* main();
};

}  // namespace platform
