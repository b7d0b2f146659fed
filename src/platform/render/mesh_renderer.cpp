// MeshRenderer: mesh and material resolution, bounds caching, world registration.
#include "platform/render/mesh_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/render/mesh_library.h"
#include "platform/render/render_world.h"
#include "platform/services/log.h"

namespace platform {

// Settles which mesh and material a renderer draws and keeps it listed in the render world while
// enabled. onCreate picks the mesh from one set in code, then inline arrays, then the library
// name; the material is looked up when first asked for. World bounds are worked out on demand.
// slot_ ties onEnable's registration to the removal in onDisable and the destructor.
MeshRenderer::~MeshRenderer() { RenderWorld::instance().renderers.remove(slot_); }

bool MeshRenderer::setMesh(std::string_view name) {
    MeshPtr m = MeshLibrary::instance().get(name);
    if (!m) return false;
    mesh_ = std::move(m);
    meshName = std::string(name);
    return true;
}

const MaterialPtr& MeshRenderer::material() {
    if (materialPending_) {
        MaterialLibrary& lib = MaterialLibrary::instance();
        // Uses get, not getOrCreate, so an unknown name adds nothing to the library.
        MaterialPtr named = materialName.empty() ? lib.fallback() : lib.get(materialName);
        if (named) {
            material_ = std::move(named);
            materialPending_ = false;
        } else if (!material_) {
            // materialPending_ stays true here, so later calls retry the name and swap the
            // fallback out once it resolves.
            material_ = lib.fallback();
        }
    }
    return material_;
}

void MeshRenderer::setMaterial(MaterialPtr material) {
    material_ = std::move(material);
    // Passing null brings the lookup back: materialName is left alone and the next material() call
    // resolves it again.
    materialPending_ = material_ == nullptr;
    if (material_) materialName = material_->name();
}

void MeshRenderer::setMaterial(std::string_view name) { setMaterial(MaterialLibrary::instance().getOrCreate(name)); }

const Aabb& MeshRenderer::worldBounds() {
    const Transform& t = transform();
    // The mesh pointer is compared as well because a new mesh changes the bounds without moving
    // the transform.
    if (boundsVersion_ != t.version() || boundsMesh_ != mesh_.get()) {
        worldBounds_ = mesh_ ? mesh_->bounds().transformed(t.localToWorld()) : Aabb{t.position(), t.position()};
        boundsVersion_ = t.version();
        boundsMesh_ = mesh_.get();
    }
    return worldBounds_;
}

namespace {
template <class V, int N>
std::vector<V> unflatten(const std::vector<float>& f) {
    // Integer division drops an incomplete last element: 7 floats with N = 3 give 2 vectors.
    std::vector<V> out(f.size() / N);
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int k = 0; k < N; ++k) out[i][k] = f[i * N + static_cast<std::size_t>(k)];
    return out;
}
}  // namespace

void MeshRenderer::onCreate() {
    if (mesh_) return;  // set in code before activation
    if (!positions.empty()) {
        MeshData d;
        d.positions = unflatten<glm::vec3, 3>(positions);
        d.normals = unflatten<glm::vec3, 3>(normals);
        // validate wants one uv per position, so missing uvs are filled with zeros; normals get no
        // such filling and must be given.
        d.uvs = uvs.empty() ? std::vector<glm::vec2>(d.positions.size(), glm::vec2(0)) : unflatten<glm::vec2, 2>(uvs);
        // A negative index becomes a huge one, which validate then reports as out of range.
        for (int i : indices) d.indices.push_back(static_cast<std::uint32_t>(i < 0 ? 0x7fffffff : i));
        if (std::string bad = d.validate(); !bad.empty()) {
            diag::error("render", "MeshRenderer on '" + object().path() + "': inline mesh " + bad);
            return;
        }
        // Not added to MeshLibrary, so other renderers cannot find this mesh by name.
        mesh_ = std::make_shared<const Mesh>(object().name(), std::move(d));
        return;
    }
    if (!setMesh(meshName)) diag::error("render", "MeshRenderer on '" + object().path() + "': no mesh '" + meshName + "'");
}

void MeshRenderer::onEnable() { RenderWorld::instance().renderers.add(*this, slot_); }
void MeshRenderer::onDisable() { RenderWorld::instance().renderers.remove(slot_); }

}  // namespace platform
