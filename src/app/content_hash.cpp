// The content hash: FNV-1a, 64 bits, over the content folder's files in a stable order.
// Not a defence against a forger, only against a replay on content that changed.
#include "app/content_hash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace app {

namespace fs = std::filesystem;

namespace {

struct Fnv {
    std::uint64_t h = 14695981039346656037ull;
    void add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
};

}  // namespace

std::string contentHash(const fs::path& root) {
    std::error_code ec;
    std::vector<std::pair<std::string, fs::path>> files;
    fs::recursive_directory_iterator it(root, ec), end;
    if (ec) return {};
    for (; it != end; it.increment(ec)) {
        if (ec) return {};
        if (it->is_regular_file(ec)) files.emplace_back(fs::relative(it->path(), root, ec).generic_string(), it->path());
    }
    std::sort(files.begin(), files.end());
    Fnv fnv;
    std::vector<char> buffer(1 << 16);
    for (const auto& [name, path] : files) {
        fnv.add(name.data(), name.size() + 1);  // with its terminating 0
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        std::uint64_t size = fs::file_size(path, ec);
        unsigned char le[8];
        for (int i = 0; i < 8; ++i) le[i] = static_cast<unsigned char>(size >> (8 * i));
        fnv.add(le, sizeof le);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            fnv.add(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(fnv.h));
    return text;
}

}  // namespace app
