// FramePlanner: camera and light set-up, culling, batching and particle gathering.
#include "platform/render/frame_plan.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"

namespace platform {

namespace {

// Drops alpha.
glm::vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// Mesh id in the upper half, material id in the lower: mesh 2 with material 5 gives 0x200000005.
// Pairs stay distinct while both ids fit in 32 bits.
std::uint64_t batchKey(std::uint64_t meshId, std::uint64_t materialId) { return (meshId << 32) ^ materialId; }

// The light's orthographic volume: a box around the part of the view that gets shadows,
// its centre snapped to whole shadow-map texels so shadows do not shimmer as the camera moves.
glm::mat4 shadowVolume(const Light& light, const Camera& cam, int mapSize) {
    // Half the shadow distance, with the centre placed that far ahead: a distance of 80 gives r =
    // 40, covering 0 to 80 m in front of the camera.
    const float r = std::max(1.0f, light.shadowDistance * 0.5f);
    const glm::quat rot = light.transform().rotation();
    const glm::vec3 dir = rot * glm::vec3(0, 0, 1);
    glm::vec3 centre = cam.transform().position() + cam.transform().forward() * r;
    const glm::mat3 toLight = glm::mat3_cast(glm::inverse(rot));
    glm::vec3 ls = toLight * centre;
    // World size of one texel: r = 40 on a 2048 map gives 80 / 2048, about 0.04 m.
    const float texel = 2.0f * r / static_cast<float>(std::max(1, mapSize));
    // Snapping is done in light space, where x and y run along the map's axes. z runs along the
    // light and does not shift texels, so it is left alone.
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    centre = glm::mat3_cast(rot) * ls;
    const float depth = r + 150.0f;  // reach casters well above the shadowed area
    const glm::vec3 eye = centre - dir * depth;
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(rot);
    // The light shines along its own +z while the projection looks down -z, hence the flip.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
    // The eye sits `depth` behind the centre, so the far plane lies r beyond it.
    return glm::ortho(-r, r, -r, r, 0.1f, depth + r) * view;
}

}  // namespace

// Refills `out` from scratch. Without a camera it returns early with empty lists, and the matrix
// and light fields keep whatever they held, so check hasCamera before reading them.
void FramePlanner::plan(FramePlan& out, float aspect, int shadowMapSize, bool cullBeyondFog, std::size_t objectCount) {
    RenderWorld& world = RenderWorld::instance();
    out.batches.clear();
    out.shadowBatches.clear();
    out.additive.clear();
    out.alpha.clear();
    out.stats = RenderStats{};
    out.stats.objects = objectCount;
    out.stats.renderers = world.renderers.size();
    out.environment = RenderEnvironment::current();
    out.aspect = aspect;

    Camera* cam = Camera::main();
    out.hasCamera = cam != nullptr;
    out.stats.drawCalls = 1;  // the sky (or the clear)
    if (!cam) return;

    out.view = cam->viewMatrix();
    out.projection = cam->projectionMatrix(aspect);
    out.viewProjection = out.projection * out.view;
    out.frustum = Frustum(out.viewProjection);
    out.cameraPosition = cam->transform().position();
    out.cameraRight = cam->transform().right();
    out.cameraUp = cam->transform().up();
    const glm::vec3 camForward = cam->transform().forward();

    Light* light = Light::main();
    out.hasLight = light != nullptr;
    out.shadows = false;
    if (light) {
        out.lightDirection = light->transform().forward();
        out.lightColor = rgb(light->color) * light->intensity;
        out.ambient = rgb(light->ambient);
        out.shadows = light->shadows && shadowMapSize > 0;
        out.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        if (out.shadows) out.lightViewProjection = shadowVolume(*light, *cam, shadowMapSize);
    } else {
        out.lightColor = glm::vec3(0.0f);
        out.ambient = glm::vec3(1.0f);  // unlit scenes show their colours flat
    }
    // Tested only while out.shadows is set, so a matrix left from an earlier plan has no effect.
    const Frustum shadowFrustum(out.lightViewProjection);
    // Fog is by view depth, so a box whose nearest point is past the fog's end is all fog.
    const float drawDepth = cullBeyondFog && out.environment.fog ? out.environment.fogEnd : 1e30f;

    // These map keys to positions in the lists emptied above, so they must be cleared with them.
    batchIndex_.clear();
    shadowIndex_.clear();
    world.renderers.forEach([&](MeshRenderer& r) {
        const MeshPtr& mesh = r.mesh();
        if (!mesh) return;
        const Aabb& box = r.worldBounds();
        const glm::mat4& m = r.transform().localToWorld();
        // Comes before the view culling, since an object out of view can still throw a shadow into
        // it. Grouped by mesh alone, as the depth pass uses no material.
        if (out.shadows && r.castShadows && shadowFrustum.intersects(box)) {
            // The current size is stored only for a new key, and the push_back that follows fills
            // exactly that position.
            auto [it, fresh] = shadowIndex_.try_emplace(mesh->id(), out.shadowBatches.size());
            if (fresh) out.shadowBatches.push_back({mesh, {}});
            out.shadowBatches[it->second].instances.push_back(m);
            ++out.stats.shadowCasters;
            out.stats.triangles += mesh->triangleCount();
        }
        // Taking off the full length of the extent works for any camera direction: a centre 50 m
        // ahead with length 5 counts as 45.
        const float nearest = glm::dot(box.center() - out.cameraPosition, camForward) - glm::length(box.extent());
        if (nearest > drawDepth || !out.frustum.intersects(box)) {
            ++out.stats.culled;
            return;
        }
        ++out.stats.visible;
        const MaterialPtr& mat = r.material();
        auto [it, fresh] = batchIndex_.try_emplace(batchKey(mesh->id(), mat->id()), out.batches.size());
        if (fresh) out.batches.push_back({mesh, mat, {}, 1e30f});
        InstanceBatch& b = out.batches[it->second];
        b.instances.push_back(m);
        b.nearest = std::min(b.nearest, nearest);
        // A mesh that is both visible and a caster is counted twice, once per pass.
        out.stats.triangles += mesh->triangleCount();
    });

    // Front to back: the nearest batches first, and within a batch the nearest instances
    // first, so the depth test rejects hidden pixels before they are shaded.
    std::sort(out.batches.begin(), out.batches.end(),
              [](const InstanceBatch& a, const InstanceBatch& b) { return a.nearest < b.nearest; });
    // Sorting has moved the batches, so the positions in batchIndex_ no longer hold from here on.
    for (InstanceBatch& b : out.batches) {
        if (b.instances.size() < 2) continue;
        order_.clear();
        for (std::size_t i = 0; i < b.instances.size(); ++i)
            order_.push_back({glm::dot(glm::vec3(b.instances[i][3]) - out.cameraPosition, camForward), i});
        std::sort(order_.begin(), order_.end());
        std::vector<glm::mat4> sorted;
        sorted.reserve(b.instances.size());
        // Small depth and index entries were sorted first, so each matrix is copied once into its
        // final place.
        for (const auto& [d, i] : order_) sorted.push_back(b.instances[i]);
        b.instances.swap(sorted);
    }

    world.particles.forEach([&](ParticleSystem& ps) {
        std::vector<Billboard>& dst = ps.additive ? out.additive : out.alpha;
        for (const Particle& p : ps.particles()) {
            const Color c = ps.colorOf(p);
            dst.push_back({glm::vec4(p.position, ps.sizeOf(p)), c.vec()});
        }
    });
    // Farthest first, because alpha blending lays each particle over what is already drawn.
    // Additive ones sum to the same result in any order and stay unsorted.
    std::sort(out.alpha.begin(), out.alpha.end(), [&](const Billboard& a, const Billboard& b) {
        return glm::dot(glm::vec3(a.positionSize) - out.cameraPosition, camForward) >
               glm::dot(glm::vec3(b.positionSize) - out.cameraPosition, camForward);
    });
    out.stats.particles = out.additive.size() + out.alpha.size();

    // One call per batch and one per particle list in use: 12 batches, 5 shadow batches and only
    // additive particles make 1 + 12 + 5 + 1 = 19.
    out.stats.drawCalls += out.batches.size() + (out.shadows ? out.shadowBatches.size() : 0) +
                           (out.additive.empty() ? 0 : 1) + (out.alpha.empty() ? 0 : 1);
    // Each billboard is a quad of two triangles.
    out.stats.triangles += out.stats.particles * 2;
}

}  // namespace platform
