// RenderSystem: plans every frame; draws it when there is a GL window.
#include "platform/render/render_system.h"

#include "platform/core/engine.h"
#include "platform/render/detail/gl_renderer.h"
#include "platform/services/log.h"
#include "platform/window/window.h"

namespace platform {

RenderSystem::RenderSystem(Window* window, RenderOptions options)
    : window_(window), options_(options), scaler_(options.scaleSettings) {
    if (options_.autoRenderScale)
        scaler_.reset(options_.renderScale);
    else
        setRenderScale(options_.renderScale);
    if (window_ && !window_->headless()) {
        gl_ = std::make_unique<detail::GlRenderer>();
        if (!gl_->init(options_.shadowMapSize, &backendError_)) {
            diag::error("render", "renderer off: " + backendError_);
            gl_.reset();
        }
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
    if (window_ && overlayId_) window_->removeOverlayDrawer(overlayId_);
}

void RenderSystem::render(Engine& engine) {
    const float aspect = window_ ? window_->aspect() : 16.0f / 9.0f;
    planner_.plan(plan_, aspect, options_.shadowMapSize, engine.scene().objectCount());
    const double frameSeconds = window_ ? window_->lastFrameSeconds() : engine.time().unscaledDeltaTime();
    // Only drawn frames say anything about the cost of pixels.
    if (gl_ && options_.autoRenderScale) scaler_.update(frameSeconds, window_->frameRateCap());
    plan_.stats.renderScale = scaler_.scale();
    overlay_.record(frameSeconds, plan_.stats);
    if (gl_) gl_->draw(plan_, window_->width(), window_->height(), scaler_.scale());
}

void RenderSystem::setRenderScale(float scale) {
    options_.autoRenderScale = false;
    // A fixed choice is the player's: the automatic limits do not apply to it.
    RenderScaleSettings fixed = options_.scaleSettings;
    fixed.minScale = 0.25f;
    fixed.maxScale = 1.0f;
    scaler_ = RenderScaleController(fixed);
    scaler_.reset(scale);
}

void RenderSystem::setAutoRenderScale(bool on) {
    options_.autoRenderScale = on;
    const float current = scaler_.scale();
    scaler_ = RenderScaleController(options_.scaleSettings);
    scaler_.reset(current);
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& path) {
    if (!gl_ || !window_) return false;
    window_->requestScreenshot(path);
    return true;
}

}  // namespace platform
