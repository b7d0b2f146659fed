// GlRenderer: draws a FramePlan with OpenGL 3.3 (private to the render module).
// Needs a current GL context for its whole life.
#pragma once

#include <memory>
#include <string>

namespace platform {
struct FramePlan;
}

namespace platform::detail {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the shadow map; false with `error` set on failure.
    bool init(int shadowMapSize, std::string* error);
    // Remakes the shadow map at that size (<= 0: leaves it; the plan then has no shadows),
    // filtered (2x2 compare) or a single tap; false when the driver refuses it.
    bool setShadowMap(int size, bool filtered);
    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const;
    // Draws the plan into the window's framebuffer of that size. Below scale 1 the scene is
    // drawn into a smaller offscreen target and scaled up into it (bilinear).
    void draw(const FramePlan& plan, int width, int height, float scale = 1.0f);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::detail
