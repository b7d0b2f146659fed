// RenderQuality: how much the renderer spends per pixel and per frame. A software rasteriser
// (Mesa's llvmpipe, softpipe, swrast) runs every fragment shader on the CPU, so there the game
// draws Fast by default: one shadow-map tap instead of a filtered four, a smaller shadow map,
// nothing beyond the end of the fog, and a lower floor for the automatic render scale. A real
// GPU keeps Full. The player's "graphics" setting (display.json, --graphics) overrides it.
#pragma once

#include <string_view>

#include "platform/window/display_settings.h"

namespace platform {

enum class RenderQuality { Full, Fast };

// What one quality level draws.
struct QualityLevel {
    int shadowMapSize = 1024;     // texels per side; 0: no shadows
    bool filteredShadows = true;  // 2x2 filtered compare (soft edges) or a single tap
    bool cullBeyondFog = false;   // skip what lies wholly past the fog's end (drawn as fog anyway)
    float renderScaleFloor = 1.0f;  // the automatic scale may go down to the lower of this and its own floor
};

// True for Mesa's CPU rasterisers, by the GL_RENDERER string ("llvmpipe (LLVM 15.0.6, 256 bits)").
bool isSoftwareRasteriser(std::string_view glRenderer);
// The quality a setting means on that renderer (empty name: no GL, e.g. headless: Full).
RenderQuality resolveQuality(GraphicsQuality setting, std::string_view glRenderer);
// The level for a quality, from the full one's shadow map size.
QualityLevel qualityLevel(RenderQuality quality, int fullShadowMapSize);

}  // namespace platform
