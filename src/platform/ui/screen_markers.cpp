// ScreenMarkers: one-frame marks over world points, projected with the main camera.
#include "platform/ui/screen_markers.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

namespace {
// Keeps at most one mark per owner and works out on request where each lands on the screen. mark()
// stores world points; placed() projects them with the main camera at the time of the call, so no
// screen position is cached. Marks stay until clear() runs, so it has to come before owners mark
// again.
const glm::vec2 kReference{1280.0f, 720.0f};
}

void ScreenMarkers::mark(Tracked& owner, glm::vec3 world, const MarkerStyle& style) {
    const Ref<Tracked> ref(&owner);
    for (Mark& m : marks_)
        if (m.owner == ref) {
            m.world = world;
            m.style = style;
            return;
        }
    marks_.push_back({ref, world, style});
}

std::vector<PlacedMarker> ScreenMarkers::placed(glm::vec2 screenSize) const {
    std::vector<PlacedMarker> out;
    const Camera* cam = Camera::main();
    if (!cam) return out;
    const float scale = canvasScaleFactor(screenSize, kReference, ScaleMode::Fit);
    for (const Mark& m : marks_) {
        if (!m.owner) continue;
        PlacedMarker p;
        if (!cam->worldToScreen(m.world, screenSize, p.screen)) continue;
        p.owner = m.owner;
        p.world = m.world;
        p.style = m.style;
        p.sizePixels = m.style.size * scale;
        out.push_back(p);
    }
    return out;
}

// Each call projects all the marks before searching, so use placed() once when several owners are
// wanted. out is written only on success.
bool ScreenMarkers::placedFor(const Tracked& owner, glm::vec2 screenSize, PlacedMarker& out) const {
    for (const PlacedMarker& p : placed(screenSize))
        if (p.owner.get() == &owner) {
            out = p;
            return true;
        }
    return false;
}

}  // namespace platform
