// ObjectivePointer: an arrow that points the player to the nearest thing to reach (the nearest
// active object with one of its tags; while anything with one of its first tags is active, the
// nearest of those, so a level's targets to destroy come before the coins on the way): at the screen's edge toward it while it is out of view,
// over it while it is in view, with its distance. The arrow stays inside the rects of the
// pointer's children (laid out to leave the controls free), or its own rect without children.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

// Where the arrow goes on a screen area (window pixels).
struct PointerPlacement {
    glm::vec2 position{0.0f};  // the objective's own point when in view, else on the inset edge
    float angleDegrees = 0.0f; // the way the arrow points: clockwise from straight up
    bool inView = false;
};

class ObjectivePointer : public Component {
public:
    std::vector<std::string> tags;    // what counts as an objective
    std::vector<std::string> firstTags; // pointed at before any of `tags` while one is active
    std::string playerTag = "Player"; // the first active object with it is the player
    Color color{1.0f, 0.82f, 0.15f, 1.0f};
    float size = 28.0f;               // arrow length, reference pixels
    float margin = 56.0f;             // kept clear of the screen's edges, reference pixels
    float lift = 2.0f;                // metres above the objective's origin that the arrow aims at
    bool showDistance = true;
    float refreshSeconds = 0.25f;     // how often the nearest objective is looked for again

    // Looks for the player and its nearest objective now.
    void findNearest();
    // Looks again when refreshSeconds of real time have passed since the last look.
    void refreshIfDue(double realTime);

    SceneObject* player() const { return player_.get(); }
    // The nearest objective of the last look, while it is still active; null when none.
    SceneObject* target() const;
    // The point the arrow aims at (world).
    glm::vec3 aimPoint() const;
    // Metres from the player to the target along the ground (0 without either).
    float distance() const;

    // The placement for a target seen at viewport point v (x, y in 0..1 from the bottom left of
    // the screen, z its distance in front of the camera, negative behind), kept inside the
    // areas, each less `margin`. Areas that do not hold the screen's centre are not used.
    static PointerPlacement place(glm::vec3 viewport, const Rect& screen, const std::vector<Rect>& areas, float margin);

private:
    ObjectRef player_;
    ObjectRef target_;
    double lastLook_ = -1e9;
};

}  // namespace platform
