// Camera: view and projection matrices, and the view-selection rule.
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"

namespace platform {

glm::mat4 Camera::viewMatrix() const {
    // The transform's frame without scale, then z flipped: our +z forward is GL's -z.
    const Transform& t = transform();
    // Built from position and rotation alone, so a scaled object does not stretch the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The flip acts after the inverse: a point 5 m ahead sits at +5 in the camera's frame and at
    // -5 in view space. It also mirrors triangle winding, which the renderer answers with
    // clockwise fronts.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

glm::vec3 Camera::worldToViewport(glm::vec3 world, float aspect) const {
    const glm::vec4 v = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(aspect) * v;
    // Keeps a point in the camera's own plane from dividing by zero.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    // Clip x and y over w run from -1 to 1 and are mapped to 0..1; z is the view depth turned
    // positive in front.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -v.z};
}

bool Camera::worldToScreen(glm::vec3 world, glm::vec2 screenSize, glm::vec2& out) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const glm::vec3 v = worldToViewport(world, aspect);
    // Points nearer than the near plane are refused as well as those behind.
    if (v.z <= nearClip) return false;
    // Viewport y runs up and window y down: (0.5, 0.75) on 1280 x 720 lands at (640, 180).
    out = {v.x * screenSize.x, (1.0f - v.y) * screenSize.y};
    return true;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    bool bestTagged = false;
    RenderWorld::instance().cameras.forEach([&](Camera& c) {
        const bool tagged = c.object().compareTag("MainCamera");
        // The tag outranks depth: a tagged camera at depth 0 beats an untagged one at depth 10.
        // Between equals the later enable stamp wins, so the list's order does not matter while
        // stamps differ.
        const bool better = !best || (tagged && !bestTagged) ||
                            (tagged == bestTagged && (c.depth > best->depth ||
                                                      (c.depth == best->depth && c.enableStamp() > best->enableStamp())));
        if (better) {
            best = &c;
            bestTagged = tagged;
        }
    });
    return best;
}

}  // namespace platform
