// The content check: files through the loader, the files they name, then the game's rules.
#include "app/content_check.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/build_list.h"
#include "app/content_rules.h"
#include "app/content_walk.h"
#include "app/paths.h"
#include "app/type_registry.h"
#include "platform/content/content_library.h"
#include "platform/content/registry.h"
#include "platform/ui/ad_overlay_promotion.h"

namespace app {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The .json files of one folder of the content, by name.
std::vector<std::string> jsonFiles(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With ec a missing or unreadable folder gives an end iterator instead of throwing, so the
    // list is simply empty.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json" && e.is_regular_file(ec)) out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting keeps the order of the problems the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// False when the file cannot be opened. An empty file reads as empty text and counts as read, so
// it is left to the parser to refuse.
bool readText(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}

// Files named by authored values: each read and checked once, each reference told apart.
class NamedFiles {
public:
    explicit NamedFiles(fs::path root) : root_(std::move(root)) {}

    // Looks at the registered fields that can name files and adds a line for each reference whose
    // file is bad. Components of the wrong shape are skipped, which keeps the lookups below from
    // running on a value that is not an object or a type that is not a string.
    void check(const ContentFile& file, std::vector<std::string>& problems) {
        const platform::Registry& registry = platform::Registry::instance();
        for (const ContentObject& o : file.objects) {
            auto comps = o.node->find("components");
            if (comps == o.node->end() || !comps->is_array()) continue;
            for (const json& c : *comps) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                const std::string type = c["type"].get<std::string>();
                const platform::TypeInfo* info = registry.find(type);
                if (!info) continue;  // the loader names an unknown type
                for (auto it = c.begin(); it != c.end(); ++it) {
                    const platform::FieldInfo* f = info->field(it.key());
                    // files is set only for fields whose value can name files; it collects the
                    // references in that value, possibly several for one field.
                    if (!f || !f->files) continue;
                    std::vector<platform::ContentFileRef> refs;
                    f->files(it.value(), refs);
                    // An empty verdict means the file is fine, so only the others become a line.
                    // ref.where follows the field's name to place the reference inside the value.
                    for (const platform::ContentFileRef& ref : refs)
                        if (std::string bad = contents(ref); !bad.empty())
                            problems.push_back(o.where() + ": " + type + " field \"" + it.key() + "\"" + ref.where + ": " + ref.path + ": " + bad);
                }
            }
        }
    }

private:
    fs::path root_;
    std::map<std::string, std::string> seen_;  // path -> what is wrong ("" fine)

    // Returns what is wrong with the referenced file, or an empty string. Verdicts are kept by
    // path alone, so later references to a path get the answer of the first one's check; the
    // problem is still reported once for each reference.
    std::string contents(const platform::ContentFileRef& ref) {
        if (auto it = seen_.find(ref.path); it != seen_.end()) return it->second;
        std::string text, bad;
        if (!readText(root_ / ref.path, text)) {
            bad = "cannot read the file";
        } else {
            // The false turns exceptions off: bad JSON comes back as a discarded value, which must
            // be tested before ref.check sees the document.
            const json doc = json::parse(text, nullptr, false);
            bad = doc.is_discarded() ? "not valid JSON" : ref.check(doc);
        }
        return seen_[ref.path] = bad;
    }
};

// One line per problem, whatever a message holds.
std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

}  // namespace

std::vector<std::string> checkContent(const fs::path& root) {
    // Must come before the walks: NamedFiles passes over types it does not find in the registry,
    // so without the registrations their files would go unchecked.
    registerAllTypes();
    std::vector<std::string> problems;
    platform::ContentLibrary library(root);
    NamedFiles named(root);

    // Template files first: a scene using a bad one says so again, naming its own field.
    for (const std::string& name : jsonFiles(root / "templates")) {
        const std::string stem = fs::path(name).stem().string();
        std::string error;
        // The library looks templates up by bare name, so "crate.json" is asked for as "crate". A
        // refusal here does not end the work on the file: if it parses, the rules below still run
        // on it.
        if (!library.findTemplate(stem, nullptr, &error)) problems.push_back(error);
        const std::shared_ptr<platform::ParsedScene> parsed = library.parseFile("templates/" + name);
        if (!parsed->error.empty()) continue;
        // The walk's result points into parsed->doc, so parsed has to outlive file.
        const ContentFile file = walkContent(parsed->doc, "templates/" + name, true);
        named.check(file, problems);
        // A template is not the level scene, so the rules on per-level arrays are left out.
        checkGameRules(file, false, problems);
    }
    // Stays empty if the build list has no "gameplay" entry; no scene path equals it then, and the
    // per-level rules are not applied.
    std::string levelScene;  // the file the build list plays the levels in
    for (const platform::BuildListEntry& e : sceneBuildList())
        if (e.name == "gameplay") levelScene = e.file;
    for (const std::string& name : jsonFiles(root / "scenes")) {
        std::shared_ptr<platform::ParsedScene> parsed = library.parseFile("scenes/" + name);
        if (std::string error = library.check(*parsed); !error.empty()) problems.push_back(error);
        if (!parsed->error.empty()) continue;  // nothing more to read in a file that does not parse
        const nlohmann::json whole = parsed->wholeDocument();  // the walk keeps pointers into it
        const ContentFile file = walkContent(whole, "scenes/" + name, false);
        named.check(file, problems);
        // The path is joined before the comparison, so "scenes/gameplay.json" is matched against
        // the build list's full file entry, not the bare name.
        checkGameRules(file, "scenes/" + name == levelScene, problems);
    }

    std::string text;
    // Filled only because the parser needs somewhere to put the titles; just the error is used.
    std::vector<platform::HouseTitle> titles;
    std::string error;
    if (!readText(root / "promotion.json", text))
        problems.push_back("promotion.json: cannot read the file (the house adverts would stay blank)");
    else if (!platform::parsePromotion(text, "promotion.json", titles, &error))
        problems.push_back(error);

    for (const platform::BuildListEntry& e : sceneBuildList()) {
        std::error_code ec;
        // With ec a missing file gives false instead of an exception, and a folder of that name
        // counts as missing too.
        if (!fs::is_regular_file(root / e.file, ec))
            problems.push_back(e.file + ": missing; the game's build list starts the scene \"" + e.name + "\" from it");
    }
    // Done once at the end so that it covers messages from the loader, the parsers and the rules
    // alike; callers print one problem per line.
    for (std::string& p : problems) p = oneLine(std::move(p));
    return problems;
}

int runContentCheck(const Options& o) {
    const fs::path root = findContentDir(o.contentDir);
    if (root.empty()) {
        // An empty contentDir means the default search failed, so the message asks for a folder;
        // otherwise it names the one given.
        std::cerr << "ironshift: " << (o.contentDir.empty() ? std::string("cannot find the content folder; pass --validate-content DIR")
                                                            : "no content folder at " + o.contentDir)
                  << "\n";
        return 2;
    }
    const std::vector<std::string> problems = checkContent(root);
    // Problems are the command's output and go to stdout, while a missing folder is reported on
    // stderr.
    for (const std::string& p : problems) std::cout << p << "\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace app
