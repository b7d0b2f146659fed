// Minimap: a top-down map around the player drawn from tagged scene objects (footprints, and
// markers for things to find), with a heading arrow.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

// One map shape: a world footprint turned by yaw, projected to screen corners when drawn.
struct MinimapShape {
    glm::vec2 center{0.0f};   // world x, z
    glm::vec2 halfSize{0.5f}; // world half extents along its own x, z
    float yawDegrees = 0.0f;
    Color color;
};

// One marker: a dot at a tagged object's position, the same size whatever the object's.
struct MinimapMarker {
    glm::vec2 center{0.0f};  // world x, z
    Color color;
    std::size_t tag = 0;     // index into markerTags
};

class Minimap : public Component {
public:
    ObjectRef player;              // followed; the arrow shows its heading
    float worldRadius = 60.0f;     // world metres from the centre to the map's edge (shorter side)
    bool rotateWithPlayer = false; // false: north (+z) up and the arrow turns
    std::vector<std::string> tags{"road", "building"};  // drawn in this order
    std::vector<Color> tagColors{{0.35f, 0.35f, 0.38f, 1.0f}, {0.75f, 0.7f, 0.6f, 1.0f}};
    Color background{0.08f, 0.1f, 0.12f, 0.85f};
    Color arrowColor{1.0f, 0.3f, 0.2f, 1.0f};
    float refreshSeconds = 0.5f;   // how often the tagged objects are collected again
    // Things to find (pickups, targets, enemies): a dot per active object with one of these
    // tags, drawn over the footprints in this order.
    std::vector<std::string> markerTags;
    std::vector<Color> markerColors;
    float markerRadius = 4.0f;     // reference pixels

    // Sets the followed object.
    void setPlayer(SceneObject* p);  // retargets the map (traced as "minimap")
    // The shapes from the last collection (world space).
    const std::vector<MinimapShape>& shapes() const { return shapes_; }
    // The markers from the last collection.
    const std::vector<MinimapMarker>& markers() const { return markers_; }
    // Collects the tagged objects now.
    void collect();
    // Collects again when refreshSeconds of real time have passed since the last collection.
    void refreshIfDue(double realTime);

    // Where a world point (x, z) lands on the map rect, given the player's position and heading.
    glm::vec2 project(glm::vec2 world, const Rect& rect) const;
    // The player's heading: degrees clockwise from +z (north) on the ground plane.
    float playerHeading() const;
    // The arrow's three screen points (tip first) for a map drawn in rect.
    std::vector<glm::vec2> arrow(const Rect& rect) const;

private:
    std::vector<MinimapShape> shapes_;
    std::vector<MinimapMarker> markers_;
    double lastCollect_ = -1e9;
};

// Degrees clockwise from +z of a world direction projected on the ground.
float headingDegrees(glm::vec3 forward);

}  // namespace platform
