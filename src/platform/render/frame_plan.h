// FramePlan: what one frame draws, worked out without any GPU: the view, the
// light and its shadow volume, the visible renderers grouped into instanced
// batches (one per mesh + material), shadow casters grouped per mesh, and the
// particle billboards. The GL backend draws a plan; the headless twin only makes it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/render/environment.h"
#include "platform/render/frustum.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

// Per-frame counters (the dev overlay shows them; tests read them).
struct RenderStats {
    std::size_t objects = 0;        // scene objects
    std::size_t renderers = 0;      // active mesh renderers
    std::size_t visible = 0;        // renderers inside the view
    std::size_t culled = 0;         // renderers outside the view
    std::size_t shadowCasters = 0;  // renderers drawn into the shadow map
    std::size_t particles = 0;      // live billboards
    std::size_t drawCalls = 0;      // draw calls issued (or that would be, headless)
    std::size_t triangles = 0;      // triangles submitted, shadow pass included
    float renderScale = 1.0f;       // 3D resolution relative to the window
};

struct InstanceBatch {
    MeshPtr mesh;
    MaterialPtr material;
    std::vector<glm::mat4> instances;
    float nearest = 0.0f;  // view distance of the closest instance (batches go front to back)
};

struct ShadowBatch {
    MeshPtr mesh;
    std::vector<glm::mat4> instances;
};

struct Billboard {
    glm::vec4 positionSize;  // xyz world position, w width
    glm::vec4 color;
};

struct FramePlan {
    bool hasCamera = false;
    float aspect = 1.0f;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    Frustum frustum;

    EnvironmentSettings environment;

    bool hasLight = false;
    glm::vec3 lightDirection{0, -1, 0};  // the way light travels
    glm::vec3 lightColor{1.0f};          // colour x intensity
    glm::vec3 ambient{0.3f};
    bool shadows = false;
    float shadowStrength = 0.0f;
    glm::mat4 lightViewProjection{1.0f};

    std::vector<InstanceBatch> batches;
    std::vector<ShadowBatch> shadowBatches;
    std::vector<Billboard> additive;
    std::vector<Billboard> alpha;  // sorted back to front

    RenderStats stats;
};

class FramePlanner {
public:
    // Fills `out` from the live render world for a viewport of that aspect (shadowMapSize 0:
    // no shadows). With cullBeyondFog what lies wholly past the fog's end is left out: it
    // would be drawn in the fog's colour. objectCount only feeds the stats.
    void plan(FramePlan& out, float aspect, int shadowMapSize, bool cullBeyondFog, std::size_t objectCount);

private:
    std::unordered_map<std::uint64_t, std::size_t> batchIndex_;   // mesh id x material id -> batch
    std::unordered_map<std::uint64_t, std::size_t> shadowIndex_;  // mesh id -> shadow batch
    std::vector<std::pair<float, std::size_t>> order_;
};

}  // namespace platform
