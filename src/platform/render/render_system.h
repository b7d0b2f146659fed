// RenderSystem: the engine system that draws the scene last in each frame.
// With a GL window it draws through the OpenGL backend; headless (no window, or a
// headless window) it is the same system with nothing drawn: it still selects the
// camera, culls, batches and counts, so tests see the same plan and stats.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/render/dev_overlay.h"
#include "platform/render/frame_plan.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_scale.h"

namespace platform {

class Window;
namespace detail {
class GlRenderer;
}

struct RenderOptions {
    int shadowMapSize = 1024;  // texels per side at full quality; 0 turns shadows off
    // Automatic: Fast on a software rasteriser, Full on a GPU (render_quality.h).
    GraphicsQuality graphics = GraphicsQuality::Automatic;
    // The 3D scene is drawn at this fraction of the window size and scaled up; the UI is
    // always drawn at full size. With autoRenderScale it is only the starting value.
    float renderScale = 1.0f;
    // Lower (and later raise) the scale from measured frame times to hold scaleSettings.targetFps.
    bool autoRenderScale = true;
    RenderScaleSettings scaleSettings;
};

class RenderSystem : public EngineSystem {
public:
    // window may be null (headless). The window must outlive the system.
    explicit RenderSystem(Window* window = nullptr, RenderOptions options = {});
    ~RenderSystem() override;

    // True when frames are really drawn (a GL window and a working backend).
    bool drawing() const { return gl_ != nullptr; }
    // Why drawing is off, when a window was given but the backend could not start.
    const std::string& backendError() const { return backendError_; }

    void render(Engine& engine) override;

    // The plan and counters of the last rendered frame.
    const FramePlan& lastPlan() const { return plan_; }
    const RenderStats& stats() const { return plan_.stats; }

    // The 3D resolution scale the next frame is drawn at (1: the window's size).
    float renderScale() const { return scaler_.scale(); }
    // Fixes the scale (clamped to 0.25..1) and turns automatic scaling off.
    void setRenderScale(float scale);
    // Turns automatic scaling on or off; on, it starts from the current scale.
    void setAutoRenderScale(bool on);
    bool autoRenderScale() const { return options_.autoRenderScale; }

    // The player's graphics setting, and what it means on this machine's renderer.
    void setGraphicsQuality(GraphicsQuality setting);
    GraphicsQuality graphicsQuality() const { return options_.graphics; }
    RenderQuality quality() const { return quality_; }
    // GL_RENDERER of the backend; empty when nothing is drawn.
    const std::string& rendererName() const;

    // Writes the frame being drawn (3D and UI) to a PNG at the end of this frame;
    // false headless (there are no pixels).
    bool saveScreenshot(const std::filesystem::path& path);

private:
    Window* window_;
    RenderOptions options_;
    std::unique_ptr<detail::GlRenderer> gl_;
    std::string backendError_;
    RenderQuality quality_ = RenderQuality::Full;
    QualityLevel level_;
    RenderScaleController scaler_;
    FramePlanner planner_;
    FramePlan plan_;
    DevOverlay overlay_;
    int overlayId_ = 0;

    // The automatic scale's settings at the current quality.
    RenderScaleSettings autoScaleSettings() const;
};

}  // namespace platform
