// The one rule for a name that content turns into a file under the content folder (a scene,
// a template, an animator): a plain file name, never a path that could leave the folder.
#pragma once

#include <string_view>

namespace platform {

// Letters, digits, '_', '-' and '.', 1 to 128 of them, and no "..".
bool isSafeContentName(std::string_view name);

}  // namespace platform
