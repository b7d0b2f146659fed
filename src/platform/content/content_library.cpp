// ContentLibrary: the checker and the builder of scene and template files.
#include "platform/content/content_library.h"

#include <cassert>
#include <set>
#include <unordered_map>

#include "platform/content/json_numbers.h"
#include "platform/content/json_text.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/content/content_name.h"
#include "platform/services/file_read.h"
#include "platform/services/log.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Objects nest at most this deep; the checker and the builder walk trees recursively.
constexpr int kMaxObjectDepth = 256;

// The members an object may have, in one table the checker and the builder index by `ObjectKey`.
constexpr std::string_view kObjectKeys[] = {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
enum ObjectKey { kName, kId, kTag, kLayer, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kObjectKeyCount };

// An object's members by key, read in one pass over it; `unknown` is its first other key.
struct ObjectMembers {
    const json* at[kObjectKeyCount] = {};
    const std::string* unknown = nullptr;
};
ObjectMembers membersOf(const json& node) {
    ObjectMembers m;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        int found = -1;
        for (int i = 0; i < kObjectKeyCount && found < 0; ++i)  // length and first letter tell most apart
            if (k.size() == kObjectKeys[i].size() && k[0] == kObjectKeys[i][0] && k == kObjectKeys[i]) found = i;
        if (found >= 0) m.at[found] = &it.value();
        else if (!m.unknown) m.unknown = &k;
    }
    return m;
}

// A member array of an object, or an empty one (by reference: callers keep pointers into it).
const json& arrayOr(const json& node, const char* key) {
    static const json empty = json::array();
    if (!node.is_object()) return empty;
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? *it : empty;
}

// Where an object sits in its file, for messages: "/Canvas/Panel/Button".
std::string childPath(const std::string& parent, const json& node) {
    std::string name = node.is_object() && node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "?";
    return parent + "/" + name;
}

struct IdEntry {
    const json* node;
};
using IdMap = std::unordered_map<std::string, IdEntry>;

// `checkFile` answers for a reference to a template file that is not the scene's own.
class FileRefChecker final : public RefChecker {
public:
    FileRefChecker(const IdMap& ids, ContentLibrary& lib, const ParsedScene* local,
                   std::function<std::string(std::string_view)> checkFile)
        : ids_(ids), lib_(lib), local_(local), checkFile_(std::move(checkFile)) {}

    std::string checkObject(std::string_view id) const override {
        return ids_.count(std::string(id)) ? "" : "no object with id \"" + std::string(id) + "\" in this file";
    }
    std::string checkComponent(std::string_view id, const std::function<bool(const Component&)>& isType,
                               std::type_index wanted) const override {
        auto it = ids_.find(std::string(id));
        if (it == ids_.end()) return "no object with id \"" + std::string(id) + "\" in this file";
        const json& comps = arrayOr(*it->second.node, "components");
        for (const json& c : comps) {
            const TypeInfo* t = c.is_object() && c.contains("type") && c["type"].is_string()
                                    ? Registry::instance().find(c["type"].get<std::string>())
                                    : nullptr;
            if (t && t->isA && t->isA(isType)) return {};
        }
        return "object \"" + std::string(id) + "\" has no component of the referenced kind (" +
               Registry::instance().nameOf(wanted) + ")";
    }
    std::string checkTemplate(std::string_view name) const override {
        if (local_ && local_->localTemplates.find(name) != local_->localTemplates.end()) return {};
        return checkFile_(name);
    }
    std::string checkOperation(std::string_view id, std::string_view op, const json& arg) const override {
        auto it = ids_.find(std::string(id));
        if (it == ids_.end()) return "no object with id \"" + std::string(id) + "\" in this file";
        OpArg given;
        if (std::string bad = opArgFromJson(arg, given); !bad.empty()) return bad;
        for (const json& c : arrayOr(*it->second.node, "components")) {
            const TypeInfo* t = c.is_object() && c.contains("type") && c["type"].is_string()
                                    ? Registry::instance().find(c["type"].get<std::string>())
                                    : nullptr;
            const Operation* o = findOperation(t, op, given);
            if (!o) continue;
            OpArg out;
            if (!coerceArg(o->arg, given, out)) return "operation \"" + std::string(op) + "\" takes " + std::string(argKindName(o->arg));
            return {};
        }
        return "object \"" + std::string(id) + "\" has no component with an operation \"" + std::string(op) + "\"";
    }

private:
    const IdMap& ids_;
    ContentLibrary& lib_;
    const ParsedScene* local_;
    std::function<std::string(std::string_view)> checkFile_;
};

class BuildResolver final : public RefResolver {
public:
    BuildResolver(const std::unordered_map<std::string, SceneObject*>& ids, ContentLibrary& lib, const ParsedScene* local)
        : ids_(ids), lib_(lib), local_(local) {}
    SceneObject* object(std::string_view id) const override {
        auto it = ids_.find(std::string(id));
        return it == ids_.end() ? nullptr : it->second;
    }
    Component* component(std::string_view id, const std::function<bool(const Component&)>& isType) const override {
        SceneObject* o = object(id);
        if (!o) return nullptr;
        for (const auto& c : o->components())
            if (isType(*c)) return c.get();
        return nullptr;
    }
    const Template* templ(std::string_view name) const override { return lib_.namedTemplate(name, local_); }

private:
    const std::unordered_map<std::string, SceneObject*>& ids_;
    ContentLibrary& lib_;
    const ParsedScene* local_;
};

// Where a JSON path lands in a scene or template document, as the checker names places:
// "/Canvas/Panel: Image field \"color\"[2]". The document may be the part read before a fault.
// A scene template's name goes beside the file, as the checker writes it.
struct Place {
    std::string template_;  // " (template \"coin\")" or empty
    std::string where;
};
Place placeOf(const json& doc, const std::vector<JsonStep>& path, bool isTemplate) {
    auto key = [&](std::size_t i) -> const std::string* { return i < path.size() ? std::get_if<std::string>(&path[i]) : nullptr; };
    auto member = [&](const json* node, std::size_t i, const char* name) -> const json* {
        const std::string* k = key(i);
        if (!k || *k != name || !node->is_object() || !node->contains(name)) return nullptr;
        const json& arr = (*node)[name];
        const std::size_t* idx = i + 1 < path.size() ? std::get_if<std::size_t>(&path[i + 1]) : nullptr;
        return arr.is_array() && idx && *idx < arr.size() ? &arr[*idx] : nullptr;
    };
    auto rest = [&](std::size_t from) {
        std::string out;
        for (std::size_t i = from; i < path.size(); ++i) {
            if (const std::string* k = key(i)) out += "." + *k;
            else out += "[" + std::to_string(std::get<std::size_t>(path[i])) + "]";
        }
        return out;
    };
    const json* node = nullptr;
    std::size_t i = 0;
    Place out;
    if (isTemplate) {
        node = &doc;
    } else if (const json* o = member(&doc, 0, "objects")) {
        node = o;
        i = 2;
    } else if (const std::string* t = key(1); t && key(0) && *key(0) == "templates" && doc.contains("templates") &&
                                               doc["templates"].is_object() && doc["templates"].contains(*t)) {
        node = &doc["templates"][*t];
        out.template_ = " (template \"" + *t + "\")";
        i = 2;
    }
    if (!node) {
        out.where = "field \"" + jsonPathText(path) + "\"";
        return out;
    }
    std::string objectPath = childPath("", *node);
    while (const json* c = member(node, i, "children")) {
        node = c;
        objectPath = childPath(objectPath, *node);
        i += 2;
    }
    out.where = objectPath;
    if (const json* comp = member(node, i, "components")) {
        const std::string type = comp->is_object() && comp->contains("type") && (*comp)["type"].is_string()
                                     ? (*comp)["type"].get<std::string>()
                                     : "component " + std::to_string(std::get<std::size_t>(path[i + 1]));
        out.where += ": " + type;
        if (const std::string* field = key(i + 2)) out.where += " field \"" + *field + "\"" + rest(i + 3);
    } else if (const std::string* field = key(i)) {
        out.where += ": field \"" + *field + "\"" + rest(i + 1);
    }
    return out;
}

// A long object path shortened to its ends, so a message stays one readable line.
std::string shortPath(const std::string& path) {
    constexpr std::size_t kKeep = 4;
    std::vector<std::size_t> slashes;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i] == '/') slashes.push_back(i);
    if (slashes.size() <= 2 * kKeep) return path;
    return path.substr(0, slashes[kKeep]) + "/..." + path.substr(slashes[slashes.size() - kKeep]);
}

// The object list of a document: a scene's "objects" or a template's one root.
std::vector<const json*> rootsOf(const json& root, bool isTemplate) {
    std::vector<const json*> out;
    if (isTemplate) {
        out.push_back(&root);
    } else if (root.contains("objects")) {
        for (const json& o : root["objects"]) out.push_back(&o);
    }
    return out;
}

}  // namespace

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

namespace {

// Whether a key written without escapes reads as a JSON string (no control characters, sound UTF-8).
bool soundKey(const std::string& key) { return jsonTextIsSound("\"" + key + "\""); }

// The file's members but its templates parsed, the templates left as their places in the text
// (each is parsed, and so vetted, when the scene is checked, then again when the game first
// copies it; a fault found then is answered with the whole parse's message). False when the
// file is not plainly an object holding a "templates" object of uniquely named members, or
// another member does not parse: it is then parsed whole, which gives the message for any fault.
bool splitTemplates(const std::string& text, ParsedScene& p) {
    std::vector<JsonMember> top, templates;
    if (!jsonMembers(text, 0, text.size(), top)) return false;
    const JsonMember* held = nullptr;
    std::set<std::string, std::less<>> keys;
    for (const JsonMember& m : top) {
        if (!keys.insert(m.key).second || !soundKey(m.key)) return false;  // a repeated key: the whole parse decides
        if (m.key == "templates") held = &m;
    }
    if (!held || text[held->begin] != '{' || !jsonMembers(text, held->begin, held->end, templates)) return false;
    std::set<std::string, std::less<>> names;
    for (const JsonMember& m : templates)
        if (!names.insert(m.key).second) return false;
    const std::string_view all(text);
    json doc = json::object();
    for (const JsonMember& m : top) {
        if (&m == held) continue;
        JsonFault fault;
        json value;
        if (!parseJsonText(all.substr(m.begin, m.end - m.begin), value, fault, kMaxJsonDepth - 1)) return false;
        doc[m.key] = std::move(value);
    }
    p.doc = std::move(doc);
    p.templateText = std::move(templates);
    return true;
}

}  // namespace

json ParsedScene::wholeDocument() const {
    if (!text || templateText.empty()) return doc;
    return json::parse(*text);  // sound once checked: the check parsed every part
}

std::shared_ptr<ParsedScene> ContentLibrary::parseText(std::string text, std::string label) const {
    return parseScene(std::make_shared<const std::string>(std::move(text)), std::move(label));
}

std::shared_ptr<ParsedScene> ContentLibrary::parseScene(std::shared_ptr<const std::string> text, std::string label) const {
    auto parsed = std::make_shared<ParsedScene>();
    if (splitTemplates(*text, *parsed)) {
        parsed->file = std::move(label);
        parsed->text = std::move(text);
        return parsed;
    }
    return parse(*text, std::move(label), false);
}

std::shared_ptr<ParsedScene> ContentLibrary::parse(std::string_view text, std::string label, bool isTemplate) const {
    auto parsed = std::make_shared<ParsedScene>();
    parsed->file = std::move(label);
    JsonFault fault;
    if (parseJsonText(text, parsed->doc, fault)) return parsed;
    const std::string at = jsonLineColumn(text, fault.byte);
    switch (fault.kind) {
        case JsonFault::Kind::Syntax: parsed->error = parsed->file + ": syntax error at " + at + ": " + fault.what; break;
        case JsonFault::Kind::NumberRange: {
            const Place p = placeOf(parsed->doc, fault.path, isTemplate);
            parsed->error = parsed->file + p.template_ + ": " + p.where + ": " + fault.what + " (" + at + ")";
            break;
        }
        case JsonFault::Kind::TooDeep: parsed->error = parsed->file + ": " + fault.what + " at " + at; break;
    }
    parsed->error = oneLine(parsed->error);
    parsed->doc = json();
    return parsed;
}

std::shared_ptr<ParsedScene> ContentLibrary::parseFile(const std::string& relativePath) const {
    std::string read;
    if (std::shared_ptr<ParsedScene> unreadable = readFile(relativePath, read)) return unreadable;
    {
        std::lock_guard<std::mutex> lock(parsedMutex_);
        auto it = parsedFiles_.find(relativePath);
        if (it != parsedFiles_.end() && *it->second.text == read) return it->second.parsed;
    }
    // Parsed outside the lock: two threads reading the same new file both parse it, and the
    // later one is kept; each gets a whole, equal answer.
    auto text = std::make_shared<const std::string>(std::move(read));
    std::shared_ptr<ParsedScene> parsed = parseScene(text, relativePath);
    std::lock_guard<std::mutex> lock(parsedMutex_);
    parsedFiles_[relativePath] = {std::move(text), parsed};
    return parsed;
}

std::string ContentLibrary::unreadableMessage(const std::string& relativePath, const std::string& why) const {
    return oneLine(relativePath + ": cannot read the file: " + why + " (looked in " + root_.string() + ")");
}

std::shared_ptr<ParsedScene> ContentLibrary::readFile(const std::string& relativePath, std::string& text) const {
    std::string why;
    if (readTextFile(root_ / relativePath, text, &why)) return nullptr;
    auto parsed = std::make_shared<ParsedScene>();
    parsed->file = relativePath;
    parsed->error = unreadableMessage(relativePath, why);
    return parsed;
}

std::shared_ptr<ParsedScene> ContentLibrary::parseFileAs(const std::string& relativePath, bool isTemplate) const {
    std::string text;
    if (std::shared_ptr<ParsedScene> unreadable = readFile(relativePath, text)) return unreadable;
    return parse(text, relativePath, isTemplate);
}

std::string ContentLibrary::check(ParsedScene& scene) {
    if (!scene.error.empty()) return scene.error;
    if (scene.checked) return {};
    // Templates kept as text are vetted by the check's own parse of each. A fault in the text
    // of any of them refuses the file with the message a parse of the whole file gives, before
    // any message of the check, as it would had the file been parsed whole at once: a check
    // that stopped early at a fault has the text of the templates it did not reach read here.
    bool textSound = true;
    std::string error = checkScene(scene, textSound);
    if (!error.empty() && textSound && scene.text)
        for (const JsonMember& m : scene.templateText)
            if (!jsonTextIsSound(std::string_view(*scene.text).substr(m.begin, m.end - m.begin), kMaxJsonDepth - 2)) textSound = false;
    if (!textSound) {
        scene.error = parse(*scene.text, scene.file, false)->error;
        scene.localTemplates.clear();
        scene.templateText.clear();
        scene.text.reset();
        scene.doc = json();
        return scene.error;
    }
    // Names, keys and ids in the message come from the file: one line whatever they hold.
    return oneLine(error);
}

std::string ContentLibrary::checkScene(ParsedScene& scene, bool& textSound) {
    const json& doc = scene.doc;
    if (!doc.is_object()) return scene.file + ": the file must hold a JSON object";
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "templates" && it.key() != "scene")
            return scene.file + ": unknown top-level key \"" + it.key() + "\" (expected \"objects\", \"templates\", \"scene\")";
    if (doc.contains("objects") && !doc["objects"].is_array()) return scene.file + ": \"objects\" must be an array";
    scene.localTemplates.clear();
    for (const JsonMember& m : scene.templateText)
        scene.localTemplates[m.key] = std::make_unique<Template>(m.key, scene.file, scene.text, m.begin, m.end, &scene);
    if (doc.contains("templates")) {
        if (!doc["templates"].is_object()) return scene.file + ": \"templates\" must be an object of name: object";
        for (auto it = doc["templates"].begin(); it != doc["templates"].end(); ++it)
            scene.localTemplates[it.key()] = std::make_unique<Template>(it.key(), scene.file, it.value(), &scene);
    }
    const ParsedScene* saved = currentLocal_;
    currentLocal_ = &scene;
    std::string error;
    for (auto& [name, t] : scene.localTemplates) {
        if (t->source_) {
            // A template sits two levels down in the file: its own nesting may be two less.
            const std::string_view text(t->source_->data() + t->begin_, t->end_ - t->begin_);
            JsonFault fault;
            if (!parseJsonText(text, t->tree_, fault, kMaxJsonDepth - 2)) {
                textSound = false;
                break;
            }
            t->root_ = &t->tree_;
        }
        error = checkTree(t->root(), scene.file + " (template \"" + name + "\")", true, TemplateFiles::Named);
        t->forgetTree();  // one template's tree at a time
        if (!error.empty()) break;  // `check` vets the text of the rest
    }
    if (error.empty() && textSound) error = checkTree(doc, scene.file, false, TemplateFiles::Named);
    currentLocal_ = saved;
    if (error.empty() && textSound) scene.checked = true;
    return error;
}

std::string ContentLibrary::checkTree(const json& root, const std::string& file, bool isTemplate, TemplateFiles templateFiles) {
    const std::vector<const json*> roots = rootsOf(root, isTemplate);
    // Pass 1: shapes of objects, and ids. Object paths and messages are spelled out only for
    // a fault (or an id, which a later duplicate names): a sound file costs no strings.
    IdMap ids;
    std::vector<const json*> all;
    std::unordered_map<const json*, const json*> parents;  // object -> its parent object (roots have none)
    auto pathOf = [&](const json* node) {
        std::vector<const json*> chain;
        for (const json* n = node; n;) {
            chain.push_back(n);
            auto up = parents.find(n);
            n = up == parents.end() ? nullptr : up->second;
        }
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) path = childPath(path, **it);
        return path;
    };
    auto field = [](const json& node, const char* key) -> const json* {
        auto it = node.find(key);
        return it == node.end() ? nullptr : &*it;
    };
    std::function<std::string(const json&, const json*, int)> collect = [&](const json& node, const json* parent,
                                                                          int depth) -> std::string {
        if (parent) parents[&node] = parent;
        auto fault = [&](const std::string& what) { return file + ": " + pathOf(&node) + ": " + what; };
        if (depth > kMaxObjectDepth)
            return file + ": " + shortPath(pathOf(&node)) + ": children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels";
        if (!node.is_object()) return fault("an object must be a JSON object");
        const ObjectMembers m = membersOf(node);
        const json* name = m.at[kName];
        if (!name || !name->is_string()) return fault("field \"name\": expected a string");
        if (m.unknown) return fault("field \"" + *m.unknown + "\": unknown field of an object");
        auto wrong = [&](ObjectKey key, bool (*ok)(const json&), const char* what) -> std::string {
            const json* v = m.at[key];
            return v && !ok(*v) ? fault("field \"" + std::string(kObjectKeys[key]) + "\": expected " + what) : "";
        };
        static constexpr auto isString = [](const json& v) { return v.is_string(); };
        static constexpr auto isInt = [](const json& v) { return v.is_number_integer(); };
        static constexpr auto isBool = [](const json& v) { return v.is_boolean(); };
        static constexpr auto isArray = [](const json& v) { return v.is_array(); };
        static constexpr auto isVec3 = [](const json& v) {
            return v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
        };
        std::string bad;
        if (!(bad = wrong(kId, isString, "a string")).empty()) return bad;
        if (!(bad = wrong(kTag, isString, "a string")).empty()) return bad;
        if (!(bad = wrong(kLayer, isInt, "an integer")).empty()) return bad;
        if (const json* layer = m.at[kLayer])
            if (std::string range = checkIntValue(*layer); !range.empty()) return fault("field \"layer\": " + range);
        if (!(bad = wrong(kActive, isBool, "true or false")).empty()) return bad;
        for (ObjectKey vec : {kPosition, kRotation, kScale}) {
            if (!(bad = wrong(vec, isVec3, "an array of 3 numbers")).empty()) return bad;
            const json* v = m.at[vec];
            if (!v) continue;
            for (std::size_t i = 0; i < 3; ++i)
                if (std::string range = checkFloatValue((*v)[i]); !range.empty())
                    return fault("field \"" + std::string(kObjectKeys[vec]) + "\"[" + std::to_string(i) + "]: " + range);
        }
        if (!(bad = wrong(kComponents, isArray, "an array")).empty()) return bad;
        if (!(bad = wrong(kChildren, isArray, "an array")).empty()) return bad;
        if (const json* idValue = m.at[kId]) {
            const std::string& id = idValue->get_ref<const std::string&>();
            // The first holder's path is spelled out only for a duplicate.
            if (auto [it, fresh] = ids.try_emplace(id, IdEntry{&node}); !fresh)
                return fault("field \"id\": duplicate id \"" + id + "\" (also on " + pathOf(it->second.node) + ")");
        }
        all.push_back(&node);
        if (const json* children = m.at[kChildren])
            for (const json& child : *children)
                if (std::string e = collect(child, &node, depth + 1); !e.empty()) return e;
        return {};
    };
    for (const json* r : roots)
        if (std::string e = collect(*r, nullptr, 1); !e.empty()) return e;

    // Pass 2: components and their fields.
    FileRefChecker refs(ids, *this, currentLocal_, [&](std::string_view name) {
        if (templateFiles == TemplateFiles::Named) return templateFileProblem(name);
        std::string error;
        return findTemplate(name, nullptr, &error) ? std::string() : error;
    });
    for (const json* node : all) {
        const json& comps = arrayOr(*node, "components");
        for (std::size_t i = 0; i < comps.size(); ++i) {
            const json& c = comps[i];
            auto where = [&] { return file + ": " + pathOf(node) + ": component " + std::to_string(i); };
            const json* typeValue = c.is_object() ? field(c, "type") : nullptr;
            if (!typeValue || !typeValue->is_string()) return where() + ": field \"type\": expected a type name";
            const std::string& typeName = typeValue->get_ref<const std::string&>();
            const TypeInfo* type = Registry::instance().find(typeName);
            if (!type) return where() + ": field \"type\": unknown component type \"" + typeName + "\"";
            if (!type->create) return where() + ": type \"" + typeName + "\" cannot be authored";
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                auto at = [&] { return file + ": " + pathOf(node) + ": " + typeName + " field \"" + key + "\": "; };
                if (key == "enabled") {
                    if (!it.value().is_boolean()) return at() + "expected true or false";
                    continue;
                }
                const FieldInfo* f = type->field(key);
                if (!f) return at() + "unknown field of " + typeName;
                if (std::string bad = f->check(it.value(), refs); !bad.empty()) return at() + bad;
            }
        }
    }
    return {};
}

const Template* ContentLibrary::findTemplate(std::string_view name, const ParsedScene* local, std::string* error) {
    if (!local) local = currentLocal_;
    if (local) {
        auto it = local->localTemplates.find(name);
        if (it != local->localTemplates.end()) return it->second.get();
    }
    Template& t = fileTemplate(name);
    return readTemplate(t, error) ? &t : nullptr;
}

const Template* ContentLibrary::namedTemplate(std::string_view name, const ParsedScene* local) {
    if (!local) local = currentLocal_;
    if (local) {
        auto it = local->localTemplates.find(name);
        if (it != local->localTemplates.end()) return it->second.get();
    }
    return &fileTemplate(name);
}

Template& ContentLibrary::fileTemplate(std::string_view name) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        const std::string n(name);
        it = templates_.emplace(n, std::make_unique<Template>(n, "templates/" + n + ".json", this)).first;
    }
    return *it->second;
}

bool ContentLibrary::readTemplate(Template& t, std::string* error) {
    if (!t.unread_) {
        if (error && !t.fault_.empty()) *error = t.fault_;
        return t.fault_.empty();
    }
    const std::string& n = t.name_;
    for (const std::string& c : checking_)
        if (c == n) {
            if (error) *error = "template \"" + n + "\" contains itself";
            return false;
        }
    const bool safeName = isSafeContentName(n);
    std::shared_ptr<ParsedScene> parsed = safeName ? parseFileAs(t.file_, true) : nullptr;
    std::string message;
    if (!safeName) message = "bad template name \"" + n + "\"";
    else if (!parsed->error.empty()) message = "template \"" + n + "\": " + parsed->error;
    else {
        checking_.push_back(n);
        const ParsedScene* saved = currentLocal_;
        currentLocal_ = nullptr;  // a template file sees only itself
        message = checkTree(parsed->doc, t.file_, true, TemplateFiles::Checked);
        currentLocal_ = saved;
        checking_.pop_back();
    }
    t.unread_ = nullptr;
    if (!message.empty()) {
        t.fault_ = oneLine(message);
        if (error) *error = t.fault_;
        return false;
    }
    t.tree_ = std::move(parsed->doc);
    t.root_ = &t.tree_;
    return true;
}

std::string ContentLibrary::templateFileProblem(std::string_view name) const {
    const std::string n(name);
    if (!isSafeContentName(n)) return "bad template name \"" + n + "\"";
    const std::string rel = "templates/" + n + ".json";
    std::string why;
    if (fileIsThere(root_ / rel, &why)) return {};
    return "template \"" + n + "\": " + unreadableMessage(rel, why);
}

std::vector<std::unique_ptr<SceneObject>> ContentLibrary::buildTrees(const std::vector<const json*>& roots, Scene& scene,
                                                                      const ParsedScene* local) {
    std::unordered_map<std::string, SceneObject*> ids;
    std::vector<std::pair<const json*, SceneObject*>> built;

    std::function<std::unique_ptr<SceneObject>(const json&)> make = [&](const json& node) {
        const ObjectMembers m = membersOf(node);  // checked: every member is one of the table's
        auto o = scene.makeDetached(m.at[kName]->get<std::string>());
        if (const json* tag = m.at[kTag]) o->setTag(tag->get<std::string>());
        if (const json* layer = m.at[kLayer]) o->setLayer(intValue(*layer));
        if (const json* active = m.at[kActive]) o->activeSelf_ = active->get<bool>();
        auto vec = [&](ObjectKey key, glm::vec3 def) {
            const json* v = m.at[key];
            return v ? glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()) : def;
        };
        o->transform().setLocalPosition(vec(kPosition, glm::vec3(0.0f)));
        o->transform().setLocalRotation(quatFromEuler(vec(kRotation, glm::vec3(0.0f))));
        o->transform().setLocalScale(vec(kScale, glm::vec3(1.0f)));
        if (const json* id = m.at[kId]) ids[id->get<std::string>()] = o.get();
        if (const json* comps = m.at[kComponents])
            for (const json& c : *comps) {
                const TypeInfo* type = Registry::instance().find(c.find("type")->get_ref<const std::string&>());
                std::unique_ptr<Component> comp = type->create();
                comp->typeInfo_ = type;
                comp->enabled_ = c.value("enabled", true);
                o->addComponent(std::move(comp));
            }
        built.emplace_back(&node, o.get());
        if (const json* children = m.at[kChildren])
            for (const json& child : *children) scene.attach(make(child), o.get());
        return o;
    };
    std::vector<std::unique_ptr<SceneObject>> tops;
    for (const json* r : roots) tops.push_back(make(*r));

    BuildResolver refs(ids, *this, local);
    for (const auto& [node, object] : built) {
        const json& comps = arrayOr(*node, "components");
        for (std::size_t i = 0; i < comps.size(); ++i) {
            const json& c = comps[i];
            Component& comp = *object->components()[i];
            const TypeInfo* type = comp.typeInfo();
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                type->field(it.key())->assign(comp, it.value(), refs);
            }
        }
    }
    return tops;
}

void ContentLibrary::keepTemplatesAsText(ParsedScene& parsed) {
    auto in = parsed.doc.find("templates");
    if (in == parsed.doc.end()) return;
    for (const auto& [name, t] : parsed.localTemplates) {
        if (t->source_) continue;  // kept as its place in the file's text already
        t->text_ = t->root_->dump();
        t->root_ = nullptr;
    }
    parsed.doc.erase(in);
}

void ContentLibrary::build(ParsedScene& parsed, Scene& scene) {
    // The scene's own templates (the forty levels of the gameplay scene are most of its file)
    // stay as compact text from now on, each parsed back when the game first copies it.
    keepTemplatesAsText(parsed);
    // Copies made later look up the template names in their fields beside them, in this scene.
    for (const auto& [name, t] : parsed.localTemplates) t->owner_ = &parsed;
    const ParsedScene* saved = currentLocal_;
    currentLocal_ = &parsed;
    // A scene whose objects' tree was let go after its last build reads it again from its text.
    if (parsed.doc.is_null() && parsed.text && !splitTemplates(*parsed.text, parsed)) parsed.doc = json::parse(*parsed.text);
    // Every object and field exists before the first one activates.
    std::vector<std::unique_ptr<SceneObject>> roots = buildTrees(rootsOf(parsed.doc, false), scene, &parsed);
    currentLocal_ = saved;
    // Kept as text, the objects' tree is not needed until the scene is built again (a restart).
    if (parsed.text && !parsed.templateText.empty()) parsed.doc = json();
    for (auto& r : roots) scene.attach(std::move(r), nullptr);
}

bool Template::usable() const {
    if (ContentLibrary* library = unread_) {
        std::string error;
        if (!library->readTemplate(const_cast<Template&>(*this), &error)) diag::error("content", error);
    }
    return !unread_ && fault_.empty();
}

const json& Template::root() const {
    assert(!unread_ && fault_.empty() && "only a usable template is copied");
    if (!root_) {
        // Text the parser accepted (the file's, split only once sound) or dump() wrote from a
        // checked tree: it reads back to the same tree.
        tree_ = source_ ? json::parse(source_->data() + begin_, source_->data() + end_) : json::parse(text_);
        root_ = &tree_;
    }
    return *root_;
}

void Template::forgetTree() const {
    if (!source_ && text_.empty()) return;  // the tree is all there is
    tree_ = json();
    root_ = nullptr;
}

std::string Template::tag() const {
    const json& r = root();
    const auto it = r.find("tag");
    return it != r.end() && it->is_string() ? it->get<std::string>() : std::string("Untagged");
}

SceneObject& ContentLibrary::instantiate(const Template& t, Scene& scene, glm::vec3 position, glm::quat rotation) {
    std::unique_ptr<SceneObject> o = std::move(buildTrees({&t.root()}, scene, t.owner()).front());
    o->transform().setLocalPosition(position);
    o->transform().setLocalRotation(rotation);
    return scene.attach(std::move(o), nullptr);
}

SceneObject& ContentLibrary::instantiate(const Template& t, Scene& scene, SceneObject* parent) {
    std::unique_ptr<SceneObject> o = std::move(buildTrees({&t.root()}, scene, t.owner()).front());
    return scene.attach(std::move(o), parent);
}

const Template* TemplateRef::get() const { return template_ && template_->usable() ? template_ : nullptr; }

SceneObject* instantiate(const TemplateRef& t, glm::vec3 position, glm::quat rotation) {
    if (!t) return nullptr;
    Engine& e = engine();
    return &e.content().instantiate(*t.get(), e.scene(), position, rotation);
}

SceneObject* instantiate(const TemplateRef& t, SceneObject* parent) {
    if (!t) return nullptr;
    Engine& e = engine();
    return &e.content().instantiate(*t.get(), e.scene(), parent);
}

}  // namespace platform
