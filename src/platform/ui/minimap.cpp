// Minimap: collecting map shapes from tagged objects and projecting them around the player.
#include "platform/ui/minimap.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace platform {

// Gathers tagged scene objects into flat lists of footprints and dots in world x and z, and turns
// world points into positions on the map's rect. The lists are rebuilt on the timer in
// refreshIfDue(), while project() and arrow() read the player's transform at each call, so the map
// follows the player between collections. Without a player the map centres on the world origin
// with heading 0.
void Minimap::setPlayer(SceneObject* p) {
    player = ObjectRef(p);
    scene().engine().trace("minimap", [&](nlohmann::json& f) {
        f["object"] = object().path();
        f["player"] = p ? p->path() : std::string();
    });
}

// Passing x before z to atan2 puts 0 at +z and turns clockwise toward +x: (1, 0, 0) gives 90, and
// (-1, 0, 0) gives -90, which becomes 270. A vertical direction has no heading and gives 0.
float headingDegrees(glm::vec3 f) {
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0.0f;
    float deg = glm::degrees(std::atan2(f.x, f.z));
    if (deg < 0) deg += 360.0f;
    return deg;
}

void Minimap::collect() {
    shapes_.clear();
    for (std::size_t t = 0; t < tags.size(); ++t) {
        // The colour list may be shorter than the tag list; tags past its end are drawn grey.
        const Color color = t < tagColors.size() ? tagColors[t] : Color(0.6f, 0.6f, 0.6f, 1.0f);
        for (SceneObject* o : scene().findAllWithTag(tags[t])) {
            const Transform& tr = o->transform();
            const glm::vec3 p = tr.position();
            const glm::vec3 s = tr.lossyScale();
            MinimapShape shape;
            shape.center = {p.x, p.z};
            // The scale is taken as the object's full size, so a scale of 10 gives a half extent
            // of 5. fabs keeps mirrored objects from getting a negative size.
            shape.halfSize = {std::fabs(s.x) * 0.5f, std::fabs(s.z) * 0.5f};
            shape.yawDegrees = headingDegrees(tr.forward());
            shape.color = color;
            shapes_.push_back(shape);
        }
    }
    markers_.clear();
    for (std::size_t t = 0; t < markerTags.size(); ++t) {
        const Color color = t < markerColors.size() ? markerColors[t] : Color(1.0f, 1.0f, 1.0f, 1.0f);
        for (SceneObject* o : scene().findAllWithTag(markerTags[t])) {
            const glm::vec3 p = o->transform().position();
            markers_.push_back({{p.x, p.z}, color, t});
        }
    }
}

void Minimap::refreshIfDue(double realTime) {
    // lastCollect_ starts far in the past, so the first call collects. Calling collect() directly
    // does not restart this timer.
    if (realTime - lastCollect_ < refreshSeconds) return;
    lastCollect_ = realTime;
    collect();
}

float Minimap::playerHeading() const {
    const SceneObject* p = player.get();
    return p ? headingDegrees(p->transform().forward()) : 0.0f;
}

glm::vec2 Minimap::project(glm::vec2 world, const Rect& rect) const {
    const SceneObject* p = player.get();
    const glm::vec2 origin = p ? glm::vec2(p->transform().position().x, p->transform().position().z) : glm::vec2(0.0f);
    glm::vec2 d = world - origin;  // x east, y (= world z) north
    if (rotateWithPlayer) {
        // Turn the world so the player's heading points up the map.
        const float a = glm::radians(playerHeading());
        const float c = std::cos(a), s = std::sin(a);
        // With heading 90, a point one metre east, (1, 0), becomes (0, 1), which is straight up
        // the map.
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    const float radius = std::max(worldRadius, 0.001f);
    // The shorter side spans the radius: a 200 by 100 rect with radius 50 gives 1 pixel per metre,
    // and the longer side shows more world. The floor on radius avoids dividing by zero.
    const float pixelsPerMetre = std::min(rect.w, rect.h) * 0.5f / radius;
    const glm::vec2 c = rect.center();
    return {c.x + d.x * pixelsPerMetre, c.y - d.y * pixelsPerMetre};
}

std::vector<glm::vec2> Minimap::arrow(const Rect& rect) const {
    // When the map itself turns, project() has already put the heading at the top, so the arrow
    // stays upright.
    const float heading = rotateWithPlayer ? 0.0f : playerHeading();
    const float a = glm::radians(heading);
    // Screen: up is -y; clockwise heading turns toward +x.
    const glm::vec2 fwd{std::sin(a), -std::cos(a)};
    const glm::vec2 side{-fwd.y, fwd.x};
    // A slim dart, so the heading reads at a glance even on a small map.
    const float len = std::min(rect.w, rect.h) * 0.08f;
    const glm::vec2 c = rect.center();
    // For a shorter side of 200, len is 16: the tip lies 16 pixels ahead of the centre, the tail
    // corners 11.2 behind and 8 to each side.
    return {c + fwd * len, c - fwd * (len * 0.7f) + side * (len * 0.5f), c - fwd * (len * 0.7f) - side * (len * 0.5f)};
}

}  // namespace platform
