// The content check behind `ironshift --validate-content [DIR]`: every scene and template of
// a content folder through the loader's whole-file check, the files they name (animators),
// the promotion list and the build list, then the game's own rules (content_rules.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {

// Every problem found, one line each ("file: object path: field ...: what is wrong"), in a
// stable order: templates, scenes, the promotion list, the build list. Empty: clean.
// The loader refuses a file at its first fault, so a file it refuses gives one line from it
// (fix it and check again); every other rule is checked on it all the same.
std::vector<std::string> checkContent(const std::filesystem::path& root);

// Prints every problem of the options' content folder on stdout; 0 clean, 1 problems,
// 2 no such folder.
int runContentCheck(const Options& options);

}  // namespace app
