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
    // Draws the plan into the bound framebuffer of that size.
    void draw(const FramePlan& plan, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::detail
