// WaypointPath: a polyline through waypoints, open or closed. The points are
// the authored list (in the path object's space) or, when that is empty, the
// path object's children in order.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform {

class Registry;

class WaypointPath : public Component {
public:
    std::vector<glm::vec3> points;  // local to the path object; empty: use the children
    bool closed = false;            // last point joins back to the first

    std::vector<glm::vec3> worldPoints() const;  // the waypoints now, world space
    std::size_t count() const;
    glm::vec3 point(std::size_t i) const;        // world position of waypoint i (wrapped)
    float length() const;                        // along every segment (including the closing one)
    // Position at a distance along the path (wrapped when closed, clamped when open); tangent optional.
    glm::vec3 positionAt(float distance, glm::vec3* tangent = nullptr) const;
    // Distance along the path of the point nearest to p.
    float nearestDistance(glm::vec3 p) const;
};

// Registers WaypointPath and PathFollower.
void registerPathTypes(Registry& registry);

}  // namespace platform
