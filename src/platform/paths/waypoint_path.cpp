// WaypointPath: sampling a polyline by distance.
#include "platform/paths/waypoint_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"

namespace platform {

// Samples a polyline by distance, in world space. Each query calls worldPoints afresh, so moved
// waypoints or a moved path object count at once, at the cost of building a new list per call.
// length, positionAt and nearestDistance walk the same segments in the same order, so a distance
// from one is valid in the others.
std::vector<glm::vec3> WaypointPath::worldPoints() const {
    std::vector<glm::vec3> out;
    const Transform& t = transform();
    if (!points.empty()) {
        out.reserve(points.size());
        for (const glm::vec3& p : points) out.push_back(t.transformPoint(p));
    } else {
        for (SceneObject* c : object().children()) out.push_back(c->transform().position());
    }
    return out;
}

// Makes the same choice as worldPoints: the children count only when the authored list is empty.
std::size_t WaypointPath::count() const { return points.empty() ? object().childCount() : points.size(); }

glm::vec3 WaypointPath::point(std::size_t i) const {
    const std::vector<glm::vec3> pts = worldPoints();
    // Also keeps the modulo below from dividing by zero.
    if (pts.empty()) return transform().position();
    return pts[i % pts.size()];
}

namespace {
// Four points give 4 segments when closed and 3 when open. Fewer than two give none, which also
// stops n - 1 from wrapping round at zero.
std::size_t segmentCount(std::size_t n, bool closed) { return n < 2 ? 0 : (closed ? n : n - 1); }
}  // namespace

float WaypointPath::length() const {
    const std::vector<glm::vec3> pts = worldPoints();
    float total = 0.0f;
    const std::size_t segs = segmentCount(pts.size(), closed);
    for (std::size_t i = 0; i < segs; ++i) total += glm::length(pts[(i + 1) % pts.size()] - pts[i]);
    return total;
}

glm::vec3 WaypointPath::positionAt(float distance, glm::vec3* tangent) const {
    const std::vector<glm::vec3> pts = worldPoints();
    // Set first so that the early returns below still leave the caller a usable direction.
    if (tangent) *tangent = transform().forward();
    if (pts.empty()) return transform().position();
    const std::size_t segs = segmentCount(pts.size(), closed);
    if (segs == 0) return pts[0];
    float total = 0.0f;
    for (std::size_t i = 0; i < segs; ++i) total += glm::length(pts[(i + 1) % pts.size()] - pts[i]);
    if (total <= 0.0f) return pts[0];
    float d = closed ? std::fmod(distance, total) : std::clamp(distance, 0.0f, total);
    // fmod keeps the sign: on a closed path of length 10, -3 stays -3 and becomes 7 here.
    if (d < 0) d += total;
    for (std::size_t i = 0; i < segs; ++i) {
        const glm::vec3 a = pts[i], b = pts[(i + 1) % pts.size()];
        const float len = glm::length(b - a);
        // Walks until the remaining distance fits: with segments of 4 and 6, a distance of 7 lands
        // 3 into the second. The last segment takes whatever is left, so rounding cannot run past
        // the end.
        if (d <= len || i + 1 == segs) {
            if (tangent && len > 0) *tangent = (b - a) / len;
            return len > 0 ? a + (b - a) * std::min(d / len, 1.0f) : a;
        }
        d -= len;
    }
    return pts.back();
}

float WaypointPath::nearestDistance(glm::vec3 p) const {
    const std::vector<glm::vec3> pts = worldPoints();
    const std::size_t segs = segmentCount(pts.size(), closed);
    float best = 1e30f, bestAt = 0.0f, walked = 0.0f;
    for (std::size_t i = 0; i < segs; ++i) {
        const glm::vec3 a = pts[i], b = pts[(i + 1) % pts.size()];
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Projects p onto the segment and clamps to its ends. A segment of zero length uses its
        // start, avoiding a division by zero.
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (a + ab * t));
        // The strict comparison keeps the earlier place when two are equally near, as where a path
        // crosses itself.
        if (d < best) {
            best = d;
            bestAt = walked + t * std::sqrt(len2);
        }
        walked += std::sqrt(len2);
    }
    // Stays 0 when the path has no segments.
    return bestAt;
}

}  // namespace platform
