// ContentLibrary: reads scene and template files from the content folder,
// checks them against the registry, and builds them into the scene.
// A file with any fault (syntax, unknown type or field, wrong value type,
// dangling reference, duplicate id) is refused whole with one message naming
// the file, the object path and the field; nothing of it is built. A template
// file a scene names is read and checked when the game first uses it.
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

class ContentLibrary;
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
    // A template file a scene names: known to be there, read and checked on its first use.
    Template(std::string name, std::string file, ContentLibrary* library)
        : name_(std::move(name)), file_(std::move(file)), root_(nullptr), owner_(nullptr), unread_(library) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    // Whether it can be copied. A template file a scene names is read and checked here, the
    // first time it is asked; a fault is said once (an error line, in the loader's words,
    // the same `ContentLibrary::findTemplate` gives) and the template stays unusable.
    bool usable() const;
    // The tree (one kept as text is parsed again on its first use since); only of a usable template.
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
    mutable ContentLibrary* unread_ = nullptr;  // a template file not read yet: the library that reads it
    mutable std::string fault_;                 // why a template file is refused (once read)

    // Lets a template kept as text drop its tree until it is used again.
    void forgetTree() const;
};

// A scene file read and parsed (possibly off the main thread), then checked.
struct ParsedScene {
    std::string file;   // for messages, relative to the content folder
    // The whole file as one tree (once checked): `doc`, with the templates parsed again when they were kept as text.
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
    friend class Template;  // an unread template file reads itself through readTemplate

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
    // What a scene's reference to a template holds: scene-local first, then the template
    // file's entry, which is read and checked only when first used (`Template::usable`). A
    // scene's check asks only that the file is there, so a scene naming many template files
    // (the gameplay scene's forty levels) reads the one that is played.
    const Template* namedTemplate(std::string_view name, const ParsedScene* local);

    // Copies a template into the scene: at a pose, or under a parent. The copy keeps
    // the template's active state; template names in its fields are looked up beside it.
    SceneObject& instantiate(const Template& t, Scene& scene, glm::vec3 position, glm::quat rotation);
    SceneObject& instantiate(const Template& t, Scene& scene, SceneObject* parent);

private:
    std::filesystem::path root_;
    // Template files by name: read and checked, refused (with their message), or only named.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::vector<std::string> checking_;  // templates being checked (cycle guard)
    const ParsedScene* currentLocal_ = nullptr;
    struct ReadScene {
        std::shared_ptr<const std::string> text;  // the bytes it was parsed from
        std::shared_ptr<ParsedScene> parsed;
    };
    mutable std::mutex parsedMutex_;
    mutable std::map<std::string, ReadScene, std::less<>> parsedFiles_;  // by path: the last read

    // "<file>: cannot read the file: <why> (looked in <content folder>)".
    std::string unreadableMessage(const std::string& relativePath, const std::string& why) const;
    // The file's text, or (null when read) a ParsedScene holding why it cannot be read.
    std::shared_ptr<ParsedScene> readFile(const std::string& relativePath, std::string& text) const;

    std::shared_ptr<ParsedScene> parse(std::string_view text, std::string label, bool isTemplate) const;
    // A scene file's text: its own templates kept as text when the file allows, else parsed whole.
    std::shared_ptr<ParsedScene> parseScene(std::shared_ptr<const std::string> text, std::string label) const;
    std::shared_ptr<ParsedScene> parseFileAs(const std::string& relativePath, bool isTemplate) const;
    // Writes a built scene's own templates as text and drops their trees from its document.
    void keepTemplatesAsText(ParsedScene& parsed);
    // The entry of a template file, made (unread) the first time it is named.
    Template& fileTemplate(std::string_view name);
    // Reads and checks an unread template file; false with the message when it is refused
    // (or, left unread, when it is being checked already: a template that contains itself).
    bool readTemplate(Template& t, std::string* error);
    // Empty when a scene may name the template file: a safe name and a file that is there.
    std::string templateFileProblem(std::string_view name) const;
    // `textSound` turns false when the text of a template kept as text does not parse.
    std::string checkScene(ParsedScene& scene, bool& textSound);
    // How the checked file's references to template files are checked: a scene's, by the
    // file being there; a template file's, by reading and checking it whole.
    enum class TemplateFiles { Named, Checked };
    std::string checkTree(const nlohmann::json& root, const std::string& file, bool isTemplate, TemplateFiles templateFiles);
    std::vector<std::unique_ptr<SceneObject>> buildTrees(const std::vector<const nlohmann::json*>& roots, Scene& scene,
                                                         const ParsedScene* local);
};

// Game-side shorthand: copy a template into the running engine's scene.
SceneObject* instantiate(const TemplateRef& t, glm::vec3 position, glm::quat rotation);
SceneObject* instantiate(const TemplateRef& t, SceneObject* parent);

}  // namespace platform
