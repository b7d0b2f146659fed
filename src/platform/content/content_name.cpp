// The safe content file name rule.
#include "platform/content/content_name.h"

#include <algorithm>
#include <cctype>

namespace platform {

// Accepts a name only when its length, the absence of ".." and each of its characters all pass.
bool isSafeContentName(std::string_view n) {
    if (n.empty() || n.size() > 128 || n.find("..") != std::string_view::npos) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        // The cast keeps a byte above 127 from reaching isalnum as a negative value, which is
        // undefined.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

}  // namespace platform
