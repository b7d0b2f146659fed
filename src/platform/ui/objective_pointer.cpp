// ObjectivePointer: the nearest objective and where its arrow goes on screen.
#include "platform/ui/objective_pointer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene.h"

namespace platform {

void ObjectivePointer::findNearest() {
    player_ = ObjectRef(playerTag.empty() ? nullptr : scene().findWithTag(playerTag));
    target_ = ObjectRef();
    const SceneObject* p = player_.get();
    if (!p) return;
    const glm::vec3 from = p->transform().position();
    float best = std::numeric_limits<float>::max();
    for (const std::string& tag : tags)
        for (SceneObject* o : scene().findAllWithTag(tag)) {
            const glm::vec3 d = o->transform().position() - from;
            const float d2 = d.x * d.x + d.z * d.z;
            if (d2 < best) {
                best = d2;
                target_ = ObjectRef(o);
            }
        }
}

void ObjectivePointer::refreshIfDue(double realTime) {
    // A target taken since the last look is replaced at once.
    if (realTime - lastLook_ < refreshSeconds && target()) return;
    lastLook_ = realTime;
    findNearest();
}

SceneObject* ObjectivePointer::target() const {
    SceneObject* t = target_.get();
    return t && t->activeInHierarchy() ? t : nullptr;
}

glm::vec3 ObjectivePointer::aimPoint() const {
    const SceneObject* t = target();
    return t ? t->transform().position() + glm::vec3(0.0f, lift, 0.0f) : glm::vec3(0.0f);
}

float ObjectivePointer::distance() const {
    const SceneObject* t = target();
    const SceneObject* p = player_.get();
    if (!t || !p) return 0.0f;
    const glm::vec3 d = t->transform().position() - p->transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
}

PointerPlacement ObjectivePointer::place(glm::vec3 v, const Rect& area, float margin) {
    PointerPlacement out;
    const glm::vec2 c = area.center();
    const glm::vec2 half{std::max(1.0f, area.w * 0.5f - margin), std::max(1.0f, area.h * 0.5f - margin)};
    // From the screen's centre in pixels, y down.
    glm::vec2 d{(v.x - 0.5f) * area.w, (0.5f - v.y) * area.h};
    if (v.z > 0.0f && std::fabs(d.x) <= half.x && std::fabs(d.y) <= half.y) {
        out.position = c + d;
        out.angleDegrees = 180.0f;  // pointing down at it
        out.inView = true;
        return out;
    }
    // Behind the camera the projection comes out mirrored.
    if (v.z <= 0.0f) d = -d;
    if (glm::length(d) < 1e-3f) d = {0.0f, 1.0f};  // straight behind: point down
    const float s = std::min(std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : std::numeric_limits<float>::max(),
                             std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : std::numeric_limits<float>::max());
    out.position = c + d * s;
    out.angleDegrees = glm::degrees(std::atan2(d.x, -d.y));
    return out;
}

}  // namespace platform
