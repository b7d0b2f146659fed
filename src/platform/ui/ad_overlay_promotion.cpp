// Promotion list parsing: every fault is refused with the file and field named.
#include "platform/ui/ad_overlay_promotion.h"

#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/content/json_text.h"
#include "platform/services/file_read.h"
#include "platform/services/log.h"
#include "platform/services/url.h"
#include "platform/ui/rich_text.h"

namespace platform {
namespace {

using nlohmann::json;

// The first fault of one title, or empty.
std::string readTitle(const json& j, HouseTitle& t) {
    // Checked first because the lookups by key below only make sense on an object.
    if (!j.is_object()) return "expected an object";
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "tagline" && key != "blurb" && key != "colors" && key != "url")
            return "unknown key \"" + key + "\" (name, tagline, blurb, colors, url)";
    // Reads one string field and returns its fault, or empty. An absent optional field leaves its
    // target untouched, but one that is present with another type is refused all the same.
    auto text = [&](const char* key, std::string& into, bool required) -> std::string {
        const auto it = j.find(key);
        if (it == j.end()) return required ? std::string("missing \"") + key + "\"" : std::string();
        if (!it->is_string()) return std::string(key) + ": expected a string";
        into = it->get<std::string>();
        if (required && into.empty()) return std::string(key) + ": must not be empty";
        return {};
    };
    // The order here decides which fault is reported when there are several: a title lacking both
    // "name" and "url" is refused for "name". The tuples hold pointers into t, so each string
    // lands directly in its field.
    for (auto [key, into, required] : {std::tuple{"name", &t.name, true}, std::tuple{"tagline", &t.tagline, true},
                                       std::tuple{"blurb", &t.blurb, false}, std::tuple{"url", &t.url, true}})
        if (std::string e = text(key, *into, required); !e.empty()) return e;
    // Covers an authored empty "blurb" as well as an absent one, since neither counts as a fault
    // above.
    if (t.blurb.empty()) t.blurb = t.tagline;
    if (const std::string_view why = urlRefusal(t.url); !why.empty())
        return "url: " + printableUrl(t.url) + " cannot be opened: " + std::string(why);
    const auto colors = j.find("colors");
    if (colors == j.end()) return "missing \"colors\"";
    // The size is settled before the loop below indexes elements 0 and 1.
    if (!colors->is_array() || colors->size() != 2) return "colors: expected two colours [background, accent]";
    Color* into[2] = {&t.primary, &t.secondary};
    for (std::size_t i = 0; i < 2; ++i) {
        const json& c = (*colors)[i];
        // is_string() must come first, because get<std::string>() throws on other types. With
        // ["#102030", 5] the first colour is stored and the second gives: colors[1]: expected a
        // colour name or #rrggbb, got 5.
        if (!c.is_string() || !parseColorValue(c.get<std::string>(), *into[i]))
            return "colors[" + std::to_string(i) + "]: expected a colour name or #rrggbb, got " + c.dump();
    }
    return {};
}

}  // namespace

bool parsePromotion(std::string_view text, std::string_view label, std::vector<HouseTitle>& out, std::string* error) {
    out.clear();
    // Clearing out here drops the titles accepted before the faulty one, so a caller never gets
    // part of a list. It returns false so that each check can return its result directly.
    auto fail = [&](const std::string& message) {
        if (error) *error = oneLine(std::string(label) + ": " + message);  // keys come from the file
        out.clear();
        return false;
    };
    json doc;
    JsonFault fault;
    if (!parseJsonText(text, doc, fault)) {
        const std::string at = jsonLineColumn(text, fault.byte);
        // A syntax fault is reported by position alone; other faults also lead with the JSON path
        // to the value, left out when that path is empty.
        if (fault.kind == JsonFault::Kind::Syntax) return fail("not valid JSON (" + fault.what + " at " + at + ")");
        const std::string path = jsonPathText(fault.path);
        return fail((path.empty() ? "" : path + ": ") + fault.what + " (" + at + ")");
    }
    if (!doc.is_object()) return fail("expected an object {\"titles\": [...]}");
    // Runs before the check for "titles", so {"title": []} is reported as an unknown key "title"
    // and the misspelling is named.
    for (const auto& [key, value] : doc.items())
        if (key != "titles") return fail("unknown key \"" + key + "\" (titles)");
    const auto titles = doc.find("titles");
    if (titles == doc.end() || !titles->is_array() || titles->empty())
        return fail("\"titles\" must be a non-empty array of titles");
    for (std::size_t i = 0; i < titles->size(); ++i) {
        // A fresh title per element keeps a field left out of one entry from inheriting the
        // previous entry's value.
        HouseTitle t;
        if (std::string e = readTitle((*titles)[i], t); !e.empty())
            return fail("titles[" + std::to_string(i) + "]: " + e);
        out.push_back(std::move(t));
    }
    return true;
}

bool loadPromotion(const std::filesystem::path& file, std::vector<HouseTitle>& out, std::string* error) {
    // Cleared here too, because a failed read returns before parsePromotion gets to clear it.
    out.clear();
    std::string text, why;
    if (!readTextFile(file, text, &why)) {
        if (error) *error = file.string() + ": cannot be read: " + why;
        return false;
    }
    return parsePromotion(text, file.string(), out, error);
}

}  // namespace platform
