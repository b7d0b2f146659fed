// Registration of the render component types with the content registry.
#pragma once

namespace platform {

class Registry;

// Registers MeshRenderer, MaterialSet, Camera, Light, Environment and ParticleSystem
// with their authored fields and operations. Call once at start (tests call it too;
// a second call is a no-op).
void registerRenderTypes(Registry& registry);

}  // namespace platform
