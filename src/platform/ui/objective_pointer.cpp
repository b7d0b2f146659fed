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
    auto nearestOf = [&](const std::vector<std::string>& group) {
        float best = std::numeric_limits<float>::max();
        for (const std::string& tag : group)
            for (SceneObject* o : scene().findAllWithTag(tag)) {
                const glm::vec3 d = o->transform().position() - from;
                const float d2 = d.x * d.x + d.z * d.z;
                if (d2 < best) {
                    best = d2;
                    target_ = ObjectRef(o);
                }
            }
    };
    nearestOf(firstTags);
    if (!target_.get()) nearestOf(tags);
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

namespace {

struct Box {
    glm::vec2 lo, hi;
    bool holds(glm::vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

Box inset(const Rect& r, float margin) {
    const glm::vec2 lo{r.x + margin, r.y + margin};
    return {lo, {std::max(lo.x, r.right() - margin), std::max(lo.y, r.bottom() - margin)}};
}

// How far along `step` from `from` a box is left (from inside it).
float exitAlong(glm::vec2 from, glm::vec2 step, const Box& b) {
    auto axis = [](float f, float s, float low, float high) {
        if (s > 1e-6f) return (high - f) / s;
        if (s < -1e-6f) return (low - f) / s;
        return std::numeric_limits<float>::max();
    };
    return std::max(0.0f, std::min(axis(from.x, step.x, b.lo.x, b.hi.x), axis(from.y, step.y, b.lo.y, b.hi.y)));
}

}  // namespace

PointerPlacement ObjectivePointer::place(glm::vec3 v, const Rect& screen, const std::vector<Rect>& areas, float margin) {
    PointerPlacement out;
    std::vector<Box> boxes;
    for (const Rect& r : areas) boxes.push_back(inset(r, margin));
    const glm::vec2 c = screen.center();
    // From the screen's centre in pixels, y down.
    glm::vec2 d{(v.x - 0.5f) * screen.w, (0.5f - v.y) * screen.h};
    const glm::vec2 at = c + d;
    if (v.z > 0.0f && std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.holds(at); })) {
        out.position = at;
        out.angleDegrees = 180.0f;  // pointing down at it
        out.inView = true;
        return out;
    }
    // Behind the camera the projection comes out mirrored.
    if (v.z <= 0.0f) d = -d;
    if (glm::length(d) < 1e-3f) d = {0.0f, 1.0f};  // straight behind: point down
    // The farthest the way from the centre runs inside the areas (each holds the centre, so
    // their union is left where the last of them is).
    float t = 0.0f;
    const Box* last = nullptr;
    for (const Box& b : boxes)
        if (b.holds(c))
            if (const float e = exitAlong(c, d, b); !last || e > t) t = e, last = &b;
    out.position = last ? glm::clamp(c + d * t, last->lo, last->hi) : c;
    out.angleDegrees = glm::degrees(std::atan2(d.x, -d.y));
    return out;
}

}  // namespace platform
