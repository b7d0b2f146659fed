// The game's own rules on content, beyond what the loader checks of any file: the gameplay
// scene's per-level arrays have one entry per level, and the tags the code finds objects by
// are where it looks for them.
#pragma once

#include <string>
#include <vector>

#include "app/content_walk.h"

namespace app {

// Appends one line per broken rule in the file: "file: object path: field ...: what is wrong".
void checkGameRules(const ContentFile& file, std::vector<std::string>& problems);

}  // namespace app
