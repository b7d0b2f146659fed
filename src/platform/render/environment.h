// RenderEnvironment ("Environment" in content): sky gradient and distance fog.
// Without one in the scene the defaults below are used.
#pragma once

#include <cstdint>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/render_world.h"

namespace platform {

// The values the renderer uses for a frame.
struct EnvironmentSettings {
    Color skyTop{0.32f, 0.55f, 0.88f};
    Color skyHorizon{0.72f, 0.83f, 0.94f};
    bool fog = true;
    Color fogColor{0.72f, 0.83f, 0.94f};
    float fogStart = 60.0f;
    float fogEnd = 400.0f;
};

class RenderEnvironment : public Listed<RenderEnvironment, &RenderWorld::environments> {
public:
    // ---- authored ----
    Color skyTop{0.32f, 0.55f, 0.88f};      // "skyTop": zenith colour (equal to skyHorizon: a flat clear colour)
    Color skyHorizon{0.72f, 0.83f, 0.94f};  // "skyHorizon"
    bool fog = true;                        // "fog"
    Color fogColor{0.72f, 0.83f, 0.94f};    // "fogColor"
    float fogStart = 60.0f;                 // "fogStart": metres from the camera
    float fogEnd = 400.0f;                  // "fogEnd": fully fogged from here

    EnvironmentSettings settings() const;
    // The settings in use now: the most recently enabled environment, else defaults.
    static EnvironmentSettings current();
};

}  // namespace platform
