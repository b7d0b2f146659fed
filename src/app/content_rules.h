// The game's own rules on content, beyond what the loader checks of any file: the gameplay
// scene's per-level arrays have one entry per level, and (in every scene) the tags the code
// finds objects by are where it looks for them and every button's action is one the game has.
#pragma once

#include <string>
#include <vector>

#include "app/content_walk.h"

namespace app {

// Appends one line per broken rule in the file: "file: object path: field ...: what is wrong".
// levelScene: the file is the scene the game plays its levels in (the build list's "gameplay"),
// whose level controller needs one entry per level; a development scene may carry fewer.
void checkGameRules(const ContentFile& file, bool levelScene, std::vector<std::string>& problems);

}  // namespace app
