// RenderSystem: plans every frame; draws it when there is a GL window.
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/detail/gl_renderer.h"
#include "platform/services/log.h"
#include "platform/window/window.h"

namespace platform {

// Runs one fixed sequence each frame: plan the scene, feed the frame time to the scale controller,
// record the stats for the overlay, then draw if a GL backend exists. Without a backend the same
// planning and recording still happen. Construction order matters, because the quality choice
// reads the backend's renderer name and the automatic scale limits read the chosen quality level.
// Later changes to scale or quality rebuild the scale controller instead of editing its limits in
// place.
RenderSystem::RenderSystem(Window* window, RenderOptions options)
    : window_(window), options_(options), level_(qualityLevel(RenderQuality::Full, options.shadowMapSize)), scaler_(options.scaleSettings) {
    if (window_ && !window_->headless()) {
        gl_ = std::make_unique<detail::GlRenderer>();
        if (!gl_->init(options_.shadowMapSize, &backendError_)) {
            diag::error("render", "renderer off: " + backendError_);
            gl_.reset();
        }
    }
    // Must come after the backend is settled, as rendererName() feeds the choice, and before the
    // scale set-up below, as autoScaleSettings() reads level_.renderScaleFloor.
    setGraphicsQuality(options_.graphics);
    if (options_.autoRenderScale) {
        scaler_ = RenderScaleController(autoScaleSettings());
        scaler_.reset(options_.renderScale);
    } else {
        setRenderScale(options_.renderScale);
    }
    if (window_) {
        overlayId_ = window_->addOverlayDrawer(
            [this] {
                if (window_->devOverlayVisible()) overlay_.draw();
            },
            1000);
    }
}

RenderSystem::~RenderSystem() {
    // The drawer captured this, so it must not outlive the system. An id of 0 means none was
    // registered.
    if (window_ && overlayId_) window_->removeOverlayDrawer(overlayId_);
}

void RenderSystem::render(Engine& engine) {
    const float aspect = window_ ? window_->aspect() : 16.0f / 9.0f;
    planner_.plan(plan_, aspect, level_.shadowMapSize, level_.cullBeyondFog, engine.scene().objectCount());
    const double frameSeconds = window_ ? window_->lastFrameSeconds() : engine.time().unscaledDeltaTime();
    // Only drawn frames say anything about the cost of pixels.
    if (gl_ && options_.autoRenderScale) scaler_.update(frameSeconds, window_->frameRateCap());
    // Read after update(), so the stats and the draw call below report and use the same scale.
    plan_.stats.renderScale = scaler_.scale();
    overlay_.record(frameSeconds, plan_.stats);
    // gl_ is only created when there is a window, so window_ needs no test of its own here.
    if (gl_) gl_->draw(plan_, window_->width(), window_->height(), scaler_.scale());
}

void RenderSystem::setRenderScale(float scale) {
    options_.autoRenderScale = false;
    // A fixed choice is the player's: the automatic limits do not apply to it.
    RenderScaleSettings fixed = options_.scaleSettings;
    fixed.minScale = 0.25f;
    fixed.maxScale = 1.0f;
    // A fixed 0.5 therefore holds even when the automatic minimum is 0.6, while 0.1 is raised to
    // 0.25.
    scaler_ = RenderScaleController(fixed);
    scaler_.reset(scale);
}

void RenderSystem::setAutoRenderScale(bool on) {
    options_.autoRenderScale = on;
    const float current = scaler_.scale();
    scaler_ = RenderScaleController(autoScaleSettings());
    // A new controller starts at its maximum scale, so the current one is put back, clamped to the
    // new limits.
    scaler_.reset(current);
}

RenderScaleSettings RenderSystem::autoScaleSettings() const {
    RenderScaleSettings s = options_.scaleSettings;
    // The quality level can only lower the minimum: a floor of 0.5 against a setting of 0.6 gives
    // 0.5.
    s.minScale = std::min(s.minScale, level_.renderScaleFloor);
    return s;
}

void RenderSystem::setGraphicsQuality(GraphicsQuality setting) {
    options_.graphics = setting;
    const RenderQuality was = quality_;
    quality_ = resolveQuality(setting, rendererName());
    level_ = qualityLevel(quality_, options_.shadowMapSize);
    if (gl_ && !gl_->setShadowMap(level_.shadowMapSize, level_.filteredShadows)) {
        diag::warn("render", "the shadow map cannot be remade; shadows off");
        // render() passes this size to the planner, so later plans are made with a shadow map size
        // of 0.
        level_.shadowMapSize = 0;
    }
    // A new quality can bring a new scale floor. When the quality is unchanged the controller is
    // left alone and keeps its partly filled averaging window.
    if (quality_ != was && options_.autoRenderScale) setAutoRenderScale(true);
}

const std::string& RenderSystem::rendererName() const {
    static const std::string none;
    return gl_ ? gl_->rendererName() : none;
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& path) {
    if (!gl_ || !window_) return false;
    window_->requestScreenshot(path);
    return true;
}

}  // namespace platform
