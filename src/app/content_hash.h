// The content's fingerprint a recording carries: a replay with other content would not
// reach the same state, so it is refused.
#pragma once

#include <filesystem>
#include <string>

namespace app {

// "fnv1a64:<16 hex digits>" over every regular file under root, in byte order of their
// paths relative to it: each file's path, a 0 byte, its size (8 bytes) and its bytes. Any
// byte changed, a file added, removed or renamed changes it. Empty when root cannot be read.
std::string contentHash(const std::filesystem::path& root);

}  // namespace app
