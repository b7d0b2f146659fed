// Render component types: authored fields and public operations, by content name.
#include "platform/render/render_types.h"

#include <type_traits>

#include "platform/content/registry.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material_set.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"

namespace platform {

// Binds the names that content uses to C++ members, with one chain of calls per component type.
// The strings are the contract with content: a member can be renamed freely, but changing a string
// breaks content that uses it. Particle systems take a longer path, because their settings are
// inherited and each member pointer has to be converted before the registry gets it.
void registerRenderTypes(Registry& registry) {
    // MeshRenderer is the first type added below, so finding it stands for the whole set having
    // been registered.
    if (registry.find("MeshRenderer")) return;

    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::meshName)
        .field("material", &MeshRenderer::materialName)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("positions", &MeshRenderer::positions)
        .field("normals", &MeshRenderer::normals)
        .field("uvs", &MeshRenderer::uvs)
        .field("indices", &MeshRenderer::indices);

    registry.add<MaterialSet>("MaterialSet").field("materials", &MaterialSet::materials);

    // The content names "near" and "far" differ from the members nearClip and farClip.
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("near", &Camera::nearClip)
        .field("far", &Camera::farClip)
        .field("depth", &Camera::depth);

    registry.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowDistance", &Light::shadowDistance);

    // Content knows this type as "Environment", not by its class name RenderEnvironment.
    registry.add<RenderEnvironment>("Environment")
        .field("skyTop", &RenderEnvironment::skyTop)
        .field("skyHorizon", &RenderEnvironment::skyHorizon)
        .field("fog", &RenderEnvironment::fog)
        .field("fogColor", &RenderEnvironment::fogColor)
        .field("fogStart", &RenderEnvironment::fogStart)
        .field("fogEnd", &RenderEnvironment::fogEnd);

    auto particles = registry.add<ParticleSystem>("ParticleSystem");
    // Settings live in the ParticleSettings base; the registry wants members of the type itself.
    auto setting = [&particles](const char* name, auto ParticleSettings::*member) {
        using M = std::remove_reference_t<decltype(std::declval<ParticleSettings&>().*member)>;
        // A pointer to an inherited member has the base class in its type, so a float setting
        // arrives as float ParticleSettings::* and is cast to float ParticleSystem::*. M is the
        // member's type with the reference that .* yields stripped off.
        particles.field(name, static_cast<M ParticleSystem::*>(member));
    };
    // Passed directly, without the helper, because preset is a member of ParticleSystem itself.
    particles.field("preset", &ParticleSystem::preset);
    // Each setting needs its own line here; adding a member to ParticleSettings alone does not
    // register it.
    setting("playOnAwake", &ParticleSettings::playOnAwake);
    setting("loop", &ParticleSettings::loop);
    setting("duration", &ParticleSettings::duration);
    setting("rate", &ParticleSettings::rate);
    setting("burst", &ParticleSettings::burst);
    setting("lifetime", &ParticleSettings::lifetime);
    setting("startSpeed", &ParticleSettings::startSpeed);
    setting("spread", &ParticleSettings::spread);
    setting("radius", &ParticleSettings::radius);
    setting("size", &ParticleSettings::size);
    setting("endSize", &ParticleSettings::endSize);
    setting("gravity", &ParticleSettings::gravity);
    setting("drag", &ParticleSettings::drag);
    setting("startColor", &ParticleSettings::startColor);
    setting("endColor", &ParticleSettings::endColor);
    setting("additive", &ParticleSettings::additive);
    setting("maxParticles", &ParticleSettings::maxParticles);
    // Operations bind to member functions of ParticleSystem, under capitalised content names.
    particles.op("Play", &ParticleSystem::play).op("Stop", &ParticleSystem::stop).op("Clear", &ParticleSystem::clear);
}

}  // namespace platform
