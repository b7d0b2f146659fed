// Light: the scene's directional light (sun), shining along its object's +z, with
// the ambient colour and the shadow settings. The most recently enabled light is used.
#pragma once

#include <cstdint>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace platform {

class Light : public Component {
public:
    ~Light() override;

    // ---- authored ----
    Color color{1.0f, 0.97f, 0.9f};        // "color"
    float intensity = 1.0f;                // "intensity"
    Color ambient{0.32f, 0.36f, 0.44f};    // "ambient": light from the sky on every surface
    bool shadows = true;                   // "shadows"
    float shadowStrength = 0.75f;          // "shadowStrength": 0 none .. 1 black
    float shadowDistance = 80.0f;          // "shadowDistance": metres of shadow around the view

    // The light in use now, or null.
    static Light* main();
    std::uint64_t enableStamp() const { return stamp_; }

    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t stamp_ = 0;
    int slot_ = -1;
};

}  // namespace platform
