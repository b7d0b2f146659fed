// Materials and the process-wide material library.
#include "platform/render/material.h"

#include <atomic>

namespace platform {

namespace {
// Numbers materials uniquely within the process and keeps the shared ones by name. define builds
// on getOrCreate and that on get, so a name leads to one object, and a later definition changes it
// in place for every holder.
std::uint64_t nextMaterialId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Material::Material(std::string name) : name_(std::move(name)), id_(nextMaterialId()) {}

bool Material::setMainTexture(std::string_view textureName) {
    TexturePtr t = TextureLibrary::instance().get(textureName);
    if (!t) return false;
    texture_ = std::move(t);
    return true;
}

MaterialLibrary& MaterialLibrary::instance() {
    static MaterialLibrary library;
    return library;
}

// The map's transparent comparator lets find take the string_view without building a string.
MaterialPtr MaterialLibrary::get(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

MaterialPtr MaterialLibrary::getOrCreate(std::string_view name) {
    if (MaterialPtr m = get(name)) return m;
    auto m = std::make_shared<Material>(std::string(name));
    materials_.emplace(std::string(name), m);
    return m;
}

MaterialPtr MaterialLibrary::define(const MaterialDef& def) {
    MaterialPtr m = getOrCreate(def.name);
    m->setColor(def.color);
    // Clearing needs the pointer overload, because a lookup by name that fails keeps the old
    // texture.
    if (def.texture.empty())
        m->setMainTexture(TexturePtr());
    else
        m->setMainTexture(std::string_view(def.texture));
    m->setEmissive(def.emissive);
    m->setTiling(def.tiling);
    m->setWorldScale(def.worldScale);
    return m;
}

// An ordinary entry, so defining a material named "default" changes the fallback too.
MaterialPtr MaterialLibrary::fallback() { return getOrCreate("default"); }

}  // namespace platform
