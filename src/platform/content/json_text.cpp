// JSON text: a document builder over nlohmann's (iterative) SAX parser that keeps the path
// to where it is, so a fault can be placed, and stops at a nesting limit.
#include "platform/content/json_text.h"

namespace platform {
namespace {

using json = nlohmann::json;

// Parses JSON text through two handlers for nlohmann's SAX events. parseJsonText uses Builder,
// which writes the tree straight into the caller's json and keeps a stack of the open containers,
// from which the path of a fault is read. jsonTextIsSound uses Soundness, which only counts
// nesting. In both, a handler that returns false stops the parse, and both do so at the same depth
// limit. jsonLineColumn and jsonPathText then turn the place of a fault into text.
class Builder {
public:
    Builder(json& root, JsonFault& fault, int maxDepth) : root_(root), fault_(fault), maxDepth_(maxDepth) {}

    bool null() { return put(json(nullptr)) != nullptr; }
    bool boolean(bool v) { return put(json(v)) != nullptr; }
    bool number_integer(json::number_integer_t v) { return put(json(v)) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) { return put(json(v)) != nullptr; }
    bool number_float(json::number_float_t v, const std::string&) { return put(json(v)) != nullptr; }
    bool string(std::string& v) { return put(json(std::move(v))) != nullptr; }
    bool binary(json::binary_t& v) { return put(json(std::move(v))) != nullptr; }  // not in JSON text
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool key(std::string& k) {
        // The key arrives before its value, so it is kept here for put to store under and for
        // pathHere to name.
        levels_.back().step = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        // The levels still describe the place of the fault here, since the parse stops without
        // closing them.
        fault_.path = pathHere();
        if (ex.id == 406) {  // a number beyond double range
            fault_.kind = JsonFault::Kind::NumberRange;
            fault_.what = "the number " + token + " is out of range";
            // The position is the end of the token, so its length is taken off to reach its start.
            // In [1e999] the token ends at 6 and is 5 long, which gives 1.
            fault_.byte = position >= token.size() ? position - token.size() : 0;
            return false;
        }
        fault_.kind = JsonFault::Kind::Syntax;
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ..."
        const std::string full = ex.what();
        const std::size_t colon = full.find(": ");
        // Cutting at the first colon and space drops the library's prefix with its own line and
        // column.
        fault_.what = colon == std::string::npos ? full : full.substr(colon + 2);
        // The position counts the characters read, so the last one read is at the offset one less.
        fault_.byte = position == 0 ? 0 : position - 1;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }

private:
    // One open container. The pointer into the tree stays valid because a container gains no
    // element while a child of it is open, and the child's level is popped before the parent grows
    // again.
    struct Level {
        json* node;
        JsonStep step;  // where the value being read sits in `node`
    };
    json& root_;
    JsonFault& fault_;
    const int maxDepth_;
    std::vector<Level> levels_;
    bool tooDeep_ = false;

    // Stores a finished scalar or a new empty container where the innermost level says, and
    // returns its address in the tree. With no level open the value is the document root.
    json* put(json&& v) {
        if (levels_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& l = levels_.back();
        if (l.node->is_array()) {
            // Taken before the push, so it is the index of the new element. If that element is a
            // container, this is the step pathHere reports for it.
            l.step = l.node->size();
            l.node->push_back(std::move(v));
            return &l.node->back();
        }
        // A repeated key finds the slot already there and the later value replaces the earlier:
        // {"a":1,"a":2} gives 2.
        json& slot = (*l.node)[std::get<std::string>(l.step)];
        slot = std::move(v);
        return &slot;
    }
    bool open(json&& container) {
        // Tested before put, so the refused container never enters the tree. With a limit of 2,
        // the third nested bracket is refused.
        if (static_cast<int>(levels_.size()) >= maxDepth_) {
            tooDeep_ = true;
            fault_.kind = JsonFault::Kind::TooDeep;
            fault_.what = "values nested deeper than " + std::to_string(maxDepth_) + " levels";
            fault_.path = pathHere();
            return false;
        }
        json* node = put(std::move(container));
        levels_.push_back({node, std::size_t{0}});
        return true;
    }
    bool close() {
        levels_.pop_back();
        return true;
    }
    // The steps down to the value being read: in the innermost array that is the next element.
    std::vector<JsonStep> pathHere() const {
        std::vector<JsonStep> out;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            // The value at fault has not been added yet, so its index is the array's current size.
            // Outer arrays already hold the open child, and their step names it. A fault at the
            // third element in [[1,2, gives the steps 0 and 2.
            if (i + 1 == levels_.size() && l.node->is_array()) out.emplace_back(l.node->size());
            else out.push_back(l.step);
        }
        return out;
    }
};

// Where nesting first goes past `maxDepth` (the SAX events carry no position).
std::size_t firstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

// The events with nothing built: only the nesting is counted.
class Soundness {
public:
    explicit Soundness(int maxDepth) : maxDepth_(maxDepth) {}
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(json::binary_t&) { return true; }
    // Counts this container before comparing, which matches Builder::open, where the containers
    // already open are compared with >=. The two tests must change together, or text judged sound
    // could later be refused.
    bool start_object(std::size_t) { return ++depth_ <= maxDepth_; }
    bool start_array(std::size_t) { return ++depth_ <= maxDepth_; }
    bool key(std::string&) { return true; }
    bool end_object() { return --depth_, true; }
    bool end_array() { return --depth_, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    const int maxDepth_;
    int depth_ = 0;
};

}  // namespace

bool jsonTextIsSound(std::string_view text, int maxDepth) {
    Soundness check(maxDepth);
    return json::sax_parse(text.data(), text.data() + text.size(), &check);
}

bool parseJsonText(std::string_view text, json& out, JsonFault& fault, int maxDepth) {
    // Clears what the caller had, since Builder assigns the root only when a first value arrives.
    out = json();
    Builder builder(out, fault, maxDepth);
    if (json::sax_parse(text.data(), text.data() + text.size(), &builder)) return true;
    // The text is scanned a second time only on this failure, so a good document pays nothing for
    // it.
    if (builder.tooDeep()) fault.byte = firstTooDeep(text, maxDepth);
    return false;
}

std::string jsonLineColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::string jsonPathText(const std::vector<JsonStep>& path) {
    std::string out;
    for (const JsonStep& s : path) {
        // A dot goes before a key unless it comes first, and an index is joined without one, so a
        // path from a root array reads [2].name.
        if (const auto* key = std::get_if<std::string>(&s)) out += (out.empty() ? "" : ".") + *key;
        else out += "[" + std::to_string(std::get<std::size_t>(s)) + "]";
    }
    return out;
}

}  // namespace platform
