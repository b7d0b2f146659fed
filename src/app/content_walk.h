// Walking a content file's objects for the content check: every object of a scene (its
// "objects", then each scene template) or of a template file, with the place the loader's
// messages name it by, and its "#id" neighbours.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct ContentObject {
    const nlohmann::json* node = nullptr;  // a JSON object (the walk skips anything else)
    std::string file;                      // "scenes/gameplay.json" or "scenes/gameplay.json (template \"coin\")"
    std::string path;                      // "/Canvas/Panel/Button"
    int tree = 0;                          // objects of one tree share their ids: 0 the scene, 1.. its templates

    // "file: path", the start of every line about this object.
    std::string where() const { return file + ": " + path; }
    std::string tag() const;
    // The component of a type, or null.
    const nlohmann::json* component(const std::string& type) const;
};

struct ContentFile {
    std::vector<ContentObject> objects;  // parents before children, in file order
    // Per tree: id -> index into objects.
    std::vector<std::map<std::string, std::size_t>> ids;

    // The object "#id" names in the tree of `from`, or null.
    const ContentObject* byRef(const ContentObject& from, const nlohmann::json& ref) const;
};

// The objects of a parsed scene (isTemplate false) or template file; file is the label
// relative to the content folder.
ContentFile walkContent(const nlohmann::json& doc, const std::string& file, bool isTemplate);

}  // namespace app
