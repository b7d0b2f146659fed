// MaterialSet: defines authored materials; checks entries at load time.
#include "platform/render/material_set.h"

namespace platform {

// Reads authored material entries from JSON and defines them in the library when the object is
// created. check returns the first problem it meets as text, or an empty string; assign reads the
// values without such tests, so it needs an entry that has passed check. Entries are defined in
// list order, so of two unshared ones with the same name the later wins.
void MaterialSet::onCreate() {
    // A shared material (the shop's character skins) keeps whatever it was last given.
    for (const MaterialDef& d : materials)
        if (!d.shared || !MaterialLibrary::instance().get(d.name)) MaterialLibrary::instance().define(d);
}

std::string FieldCodec<MaterialDef>::check(const nlohmann::json& v, const RefChecker& refs) {
    if (!v.is_object()) return "expected " + kind();
    auto name = v.find("name");
    // Tested before the other keys because their error messages quote the name.
    if (name == v.end() || !name->is_string() || name->get<std::string>().empty()) return "a material needs a \"name\"";
    // Walks the keys present rather than the keys known, so a misspelt one is reported: "colour"
    // in the entry "road" gives material 'road', "colour": unknown key.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        std::string bad;
        if (key == "name") continue;
        if (key == "color" || key == "emissive") bad = FieldCodec<Color>::check(*it, refs);
        else if (key == "tiling") bad = FieldCodec<glm::vec2>::check(*it, refs);
        else if (key == "worldScale") bad = FieldCodec<float>::check(*it, refs);
        else if (key == "shared") bad = FieldCodec<bool>::check(*it, refs);
        else if (key == "texture") {
            bad = FieldCodec<std::string>::check(*it, refs);
            // The lookup waits for the type check, since get<std::string> throws on a value that
            // is not a string.
            if (bad.empty() && !TextureLibrary::instance().get(it->get<std::string>()))
                bad = "no texture named '" + it->get<std::string>() + "'";
        } else
            bad = "unknown key";
        if (!bad.empty()) return "material '" + name->get<std::string>() + "', \"" + key + "\": " + bad;
    }
    return {};
}

void FieldCodec<MaterialDef>::assign(MaterialDef& out, const nlohmann::json& v, const RefResolver& refs) {
    // Starts from the defaults, so a key left out does not keep what out held before.
    out = MaterialDef{};
    out.name = v.at("name").get<std::string>();
    if (auto it = v.find("color"); it != v.end()) FieldCodec<Color>::assign(out.color, *it, refs);
    if (auto it = v.find("emissive"); it != v.end()) FieldCodec<Color>::assign(out.emissive, *it, refs);
    if (auto it = v.find("tiling"); it != v.end()) FieldCodec<glm::vec2>::assign(out.tiling, *it, refs);
    if (auto it = v.find("worldScale"); it != v.end()) out.worldScale = it->get<float>();
    if (auto it = v.find("texture"); it != v.end()) out.texture = it->get<std::string>();
    if (auto it = v.find("shared"); it != v.end()) out.shared = it->get<bool>();
}

}  // namespace platform
