// Reading JSON text that a player or a modder may have written: nlohmann's parser with a
// nesting limit, and on any fault (syntax, a number beyond double range, nesting) the place
// it happened: line and column, and the keys and indices down to the value at fault, so
// callers can name the object and field in their one-line messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Deeper than this a document is refused: whatever walks it later (copies, checks, dumps)
// may recurse. Content objects nest two levels per `children` step, so this leaves room
// for the loader's own limit on object depth.
inline constexpr int kMaxJsonDepth = 1024;

using JsonStep = std::variant<std::string, std::size_t>;  // an object key or an array index

struct JsonFault {
    enum class Kind { Syntax, NumberRange, TooDeep };
    Kind kind = Kind::Syntax;
    std::string what;            // one line, without the place
    std::size_t byte = 0;        // offset of the fault in the text
    std::vector<JsonStep> path;  // from the document root to the value at fault
};

// Parses strict JSON. On success `out` holds the document; on failure `fault` says what and
// where, and `out` holds what was read up to the fault (objects along `path` among it).
bool parseJsonText(std::string_view text, nlohmann::json& out, JsonFault& fault, int maxDepth = kMaxJsonDepth);

// Whether parseJsonText would accept the text, found without building anything (for text kept
// to be parsed later: a fault is then read again with parseJsonText, which places it).
bool jsonTextIsSound(std::string_view text, int maxDepth = kMaxJsonDepth);

// "line 3, column 14" for a byte offset.
std::string jsonLineColumn(std::string_view text, std::size_t byte);

// "titles[0].colors[1]": a path as a reader would write it ("" for the root).
std::string jsonPathText(const std::vector<JsonStep>& path);

}  // namespace platform
