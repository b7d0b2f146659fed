// The content check's walk over a file's objects.
#include "app/content_walk.h"

#include <functional>

namespace app {

using json = nlohmann::json;

std::string ContentObject::tag() const {
    auto it = node->find("tag");
    return it != node->end() && it->is_string() ? it->get<std::string>() : std::string();
}

const json* ContentObject::component(const std::string& type) const {
    auto comps = node->find("components");
    if (comps == node->end() || !comps->is_array()) return nullptr;
    // The first component of the type wins. The pointer returned points into the parsed document,
    // so it lives only as long as that does.
    for (const json& c : *comps)
        if (c.is_object() && c.contains("type") && c["type"] == type) return &c;
    return nullptr;
}

// Looks only in the id map of the tree `from` belongs to, so a template's "#id" never resolves to
// an object of the scene. The result points into `objects` and goes stale if that vector grows.
const ContentObject* ContentFile::byRef(const ContentObject& from, const json& ref) const {
    if (!ref.is_string()) return nullptr;
    const std::string text = ref.get<std::string>();
    // A lone "#" is too short to name anything; "#coin" is looked up as "coin".
    if (text.size() < 2 || text.front() != '#') return nullptr;
    const auto& tree = ids[static_cast<std::size_t>(from.tree)];
    auto it = tree.find(text.substr(1));
    return it == tree.end() ? nullptr : &objects[it->second];
}

ContentFile walkContent(const json& doc, const std::string& file, bool isTemplate) {
    ContentFile out;
    std::function<void(const json&, const std::string&, const std::string&, int)> visit =
        [&](const json& node, const std::string& label, const std::string& parent, int tree) {
            if (!node.is_object()) return;
            auto name = node.find("name");
            const std::string path = parent + "/" + (name != node.end() && name->is_string() ? name->get<std::string>() : "?");
            auto id = node.find("id");
            // Runs before the push_back, while size() is still the index this object is about to
            // get. emplace keeps the first object when an id repeats in a tree.
            if (id != node.end() && id->is_string()) out.ids[static_cast<std::size_t>(tree)].emplace(id->get<std::string>(), out.objects.size());
            // Keeps the address of the node, not a copy, so `doc` must outlive the result.
            out.objects.push_back({&node, label, path, tree});
            auto children = node.find("children");
            if (children != node.end() && children->is_array())
                for (const json& child : *children) visit(child, label, path, tree);
        };
    if (!doc.is_object()) return out;
    if (isTemplate) {
        out.ids.emplace_back();
        visit(doc, file, "", 0);
        return out;
    }
    out.ids.emplace_back();
    auto objects = doc.find("objects");
    if (objects != doc.end() && objects->is_array())
        for (const json& o : *objects) visit(o, file, "", 0);
    auto templates = doc.find("templates");
    if (templates != doc.end() && templates->is_object())
        for (auto it = templates->begin(); it != templates->end(); ++it) {
            // Each template gets its own map before its visit: the scene holds index 0, so the
            // first template finds size 2 and becomes tree 1.
            out.ids.emplace_back();
            visit(it.value(), file + " (template \"" + it.key() + "\")", "", static_cast<int>(out.ids.size()) - 1);
        }
    return out;
}

}  // namespace app
