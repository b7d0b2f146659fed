// Where each member of a JSON object sits in its text, found without building a tree. The
// loader parses a scene's own templates one at a time from these places instead of holding
// every template's tree at once (the gameplay scene's forty levels are three quarters of it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct JsonMember {
    std::string key;
    std::size_t begin = 0, end = 0;  // the value's text: [begin, end)
};

// The members of the object that is the whole of `text` (or of text[begin, end)), in order.
// False when the text is not plainly such an object (then the caller parses it whole, which
// also gives the proper syntax error): a key with escapes, an unbalanced bracket, an unclosed
// string, something after the closing brace.
bool jsonMembers(std::string_view text, std::size_t begin, std::size_t end, std::vector<JsonMember>& out);

}  // namespace platform
