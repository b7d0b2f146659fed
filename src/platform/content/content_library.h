// ContentLibrary: reads scene and template files from the content folder,
// checks them against the registry, and builds them into the scene.
// A file with any fault (syntax, unknown type or field, wrong value type,
// dangling reference, duplicate id) is refused whole with one message naming
// the file, the object path and the field; nothing of it is built.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/field_codec.h"
#include "platform/content/json_members.h"

namespace platform {

class Scene;
class SceneObject;
struct ParsedScene;

// A checked blueprint of one object tree that can be copied into a scene.
class Template {
public:
    // A template file's tree, owned.
    Template(std::string name, std::string file, nlohmann::json root)
        : name_(std::move(name)), file_(std::move(file)), tree_(std::move(root)), root_(&tree_), owner_(nullptr) {}
    // A scene's own template: its tree stays where it is in the scene's document, not copied.
    Template(std::string name, std::string file, const nlohmann::json& rootInScene, const ParsedScene* owner)
        : name_(std::move(name)), file_(std::move(file)), root_(&rootInScene), owner_(owner) {}
    // A scene's own template kept as its place in the scene's (sound) text: parsed when used.
    Template(std::string name, std::string file, std::shared_ptr<const std::string> source, std::size_t begin, std::size_t end,
             const ParsedScene* owner)
        : name_(std::move(name)), file_(std::move(file)), root_(nullptr), source_(std::move(source)), begin_(begin), end_(end),
          owner_(owner) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    // The tree (one kept as text is parsed again on its first use since).
    const nlohmann::json& root() const;
    // The tag every copy carries: the root object's, "Untagged" when it names none.
    std::string tag() const;
    // The scene file that holds it (a scene-local template), whose other templates its own
    // fields may name; null for a template file.
    const ParsedScene* owner() const { return owner_; }

private:
    friend class ContentLibrary;  // re-points owner_ when a parsed scene is built; keeps templates as text
    std::string name_;
    std::string file_;
    mutable nlohmann::json tree_;  // owned: a template file's, or one parsed back from text_
    mutable const nlohmann::json* root_;  // tree_, or the tree in the scene's document; null while only text
    std::string text_;             // the checked tree written compactly, once its scene is built
    std::shared_ptr<const std::string> source_;  // or: the scene file's text, and where it is in it
    std::size_t begin_ = 0, end_ = 0;
    const ParsedScene* owner_;

    // Lets a template kept as text drop its tree until it is used again.
    void forgetTree() const;
};

// A scene file read and parsed (possibly off the main thread), then checked.
struct ParsedScene {
    std::string file;   // for messages, relative to the content folder
    // The whole file as one tree: `doc`, with the templates parsed again when they were kept as text.
    nlohmann::json wholeDocument() const;
    // When the file is plainly an object with a "templates" object, its text and where each
    // template is in it; `doc` then holds every other member.
    std::shared_ptr<const std::string> text;
    std::vector<JsonMember> templateText;
    nlohmann::json doc;  // its own templates point into it until it is built (then they are text);
                         // kept as text, its objects' tree is let go once built and read again for the next build
    std::string error;  // syntax or read error; empty when parsed
    bool checked = false;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> localTemplates;
};

class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Reads and parses a scene file (thread-safe). A file whose bytes are the same as the last
    // time it was read gives the ParsedScene of that time (checked already, if it was, or with
    // the same error): a restart or the next level neither parses nor checks again.
    std::shared_ptr<ParsedScene> parseFile(const std::string& relativePath) const;
    std::shared_ptr<ParsedScene> parseText(std::string text, std::string label) const;

    // Checks a parsed scene against the registry (main thread). Empty string: fine.
    std::string check(ParsedScene& scene);
    // Builds every root object of a checked scene into `scene` and activates them. Its
    // templates belong to it from now on (it must outlive their copies' creation); they keep
    // themselves as text and its document drops its "templates".
    void build(ParsedScene& parsed, Scene& scene);

    // A template by name: scene-local first (when given), then content/templates/<name>.json.
    // Loads and checks it on first use; null with `error` set when it is missing or bad.
    const Template* findTemplate(std::string_view name, const ParsedScene* local, std::string* error);

    // Copies a template into the scene: at a pose, or under a parent. The copy keeps
    // the template's active state; template names in its fields are looked up beside it.
    SceneObject& instantiate(const Template& t, Scene& scene, glm::vec3 position, glm::quat rotation);
    SceneObject& instantiate(const Template& t, Scene& scene, SceneObject* parent);

private:
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::map<std::string, std::string, std::less<>> badTemplates_;  // name -> message
    std::vector<std::string> checking_;  // templates being checked (cycle guard)
    const ParsedScene* currentLocal_ = nullptr;
    struct ReadScene {
        std::shared_ptr<const std::string> text;  // the bytes it was parsed from
        std::shared_ptr<ParsedScene> parsed;
    };
    mutable std::mutex parsedMutex_;
    mutable std::map<std::string, ReadScene, std::less<>> parsedFiles_;  // by path: the last read

    // The file's text, or (null when read) a ParsedScene holding why it cannot be read.
    std::shared_ptr<ParsedScene> readFile(const std::string& relativePath, std::string& text) const;

    std::shared_ptr<ParsedScene> parse(std::string_view text, std::string label, bool isTemplate) const;
    // A scene file's text: its own templates kept as text when the file allows, else parsed whole.
    std::shared_ptr<ParsedScene> parseScene(std::shared_ptr<const std::string> text, std::string label) const;
    std::shared_ptr<ParsedScene> parseFileAs(const std::string& relativePath, bool isTemplate) const;
    // Writes a built scene's own templates as text and drops their trees from its document.
    void keepTemplatesAsText(ParsedScene& parsed);
    std::string checkScene(ParsedScene& scene);
    std::string checkTree(const nlohmann::json& root, const std::string& file, bool isTemplate);
    std::vector<std::unique_ptr<SceneObject>> buildTrees(const std::vector<const nlohmann::json*>& roots, Scene& scene,
                                                         const ParsedScene* local);
};

// Game-side shorthand: copy a template into the running engine's scene.
SceneObject* instantiate(const TemplateRef& t, glm::vec3 position, glm::quat rotation);
SceneObject* instantiate(const TemplateRef& t, SceneObject* parent);

}  // namespace platform
