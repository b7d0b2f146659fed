// RenderSystem: plans every frame; draws it when there is a GL window.
#include "platform/render/render_system.h"

#include "platform/core/engine.h"
#include "platform/render/detail/gl_renderer.h"
#include "platform/services/log.h"
#include "platform/window/window.h"

namespace platform {

RenderSystem::RenderSystem(Window* window, RenderOptions options) : window_(window), options_(options) {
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
    overlay_.record(window_ ? window_->lastFrameSeconds() : engine.time().unscaledDeltaTime(), plan_.stats);
    if (gl_) gl_->draw(plan_, window_->width(), window_->height());
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& path) {
    if (!gl_ || !window_) return false;
    window_->requestScreenshot(path);
    return true;
}

}  // namespace platform
