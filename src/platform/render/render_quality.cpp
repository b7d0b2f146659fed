// RenderQuality: the renderer's name read for a software rasteriser, and the two levels.
#include "platform/render/render_quality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace platform {

// Chooses how costly rendering should be. An explicit player setting wins; only the automatic one
// looks for a known CPU rasteriser's name inside the renderer string, ignoring case. The chosen
// quality is then turned into concrete limits.
bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned char parameter matters, as tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // swrast names itself "Software Rasterizer"; Mesa's others by their driver's name.
    constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view s) { return lower.find(s) != std::string::npos; });
}

RenderQuality resolveQuality(GraphicsQuality setting, std::string_view glRenderer) {
    switch (setting) {
        case GraphicsQuality::Full: return RenderQuality::Full;
        case GraphicsQuality::Fast: return RenderQuality::Fast;
        case GraphicsQuality::Automatic: break;
    }
    // An empty name contains none of the known ones, so it resolves to Full.
    return isSoftwareRasteriser(glRenderer) ? RenderQuality::Fast : RenderQuality::Full;
}

QualityLevel qualityLevel(RenderQuality quality, int fullShadowMapSize) {
    QualityLevel level;
    level.shadowMapSize = std::max(0, fullShadowMapSize);
    if (quality == RenderQuality::Fast) {
        // Caps but never raises: 2048 becomes 512, 256 stays, and 0 keeps shadows off.
        level.shadowMapSize = std::min(level.shadowMapSize, 512);
        level.filteredShadows = false;
        level.cullBeyondFog = true;
        level.renderScaleFloor = 0.5f;
    }
    return level;
}

}  // namespace platform
