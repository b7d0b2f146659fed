// The input scripts the end-to-end tests share, as files under tests/game/e2e/ (a shell test
// drives the built binary with them too).
#pragma once

#include <string>

namespace e2e {

// The path of a script file here, e.g. "level3_forms.txt".
inline std::string scriptPath(const std::string& name) { return std::string(IRONSHIFT_TESTS_DIR) + "/game/e2e/" + name; }

}  // namespace e2e
