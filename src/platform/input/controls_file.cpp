// ControlsFile: reading, setting aside and atomically writing controls.json.
#include "platform/input/controls_file.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/services/log.h"

namespace platform {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Stores the player's control settings as versioned JSON and reads them back without ever
// half-applying a file. parse fills a copy and hands it over only when everything checks out; load
// renames a file that parse refuses, so a later save doesn't overwrite it. save writes this
// version number and parse accepts no other, so raising it turns existing files away unless parse
// learns to read them.
constexpr int kVersion = 1;

// Reads everything or says why not; the settings change only when all of it is good.
bool parse(const std::string& text, ControlSettings& settings, std::string& why) {
    // The false turns exceptions off, so bad text comes back as a discarded value.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not JSON";
        return false;
    }
    if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer()) {
        why = "no \"version\"";
        return false;
    }
    // Compared as long long, because 4294967297 narrowed to a 32-bit int would pass as 1.
    if (j["version"].get<long long>() != kVersion) {
        why = "version " + j["version"].dump() + " is not one this game reads";
        return false;
    }
    // Starting from the caller's values lets an absent flag keep its setting.
    ControlSettings read = settings;
    for (const char* flag : {"mouseLook", "rumble"}) {
        if (!j.contains(flag)) continue;
        if (!j[flag].is_boolean()) {
            why = std::string("\"") + flag + "\" must be true or false";
            return false;
        }
    }
    if (j.contains("mouseLook")) read.mouseLook = j["mouseLook"].get<bool>();
    if (j.contains("rumble")) read.rumble = j["rumble"].get<bool>();
    if (!read.bindings.fromJson(j, &why)) return false;
    settings = std::move(read);
    return true;
}

}  // namespace

std::string ControlsFile::asideName(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(kFileName) + ".corrupt-" + stamp;
}

std::string ControlsFile::load(const fs::path& file, ControlSettings& settings) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    std::string why;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in && fs::is_regular_file(file, ec)) text << in.rdbuf();
    // On Linux a directory can open as a stream, hence the test for a regular file. An empty file
    // passes here and fails in parse as not JSON.
    if (!in || in.bad() || !fs::is_regular_file(file, ec)) why = "cannot be read";
    else if (parse(text.str(), settings, why)) return {};

    const std::string base = (file.parent_path() / asideName(std::time(nullptr))).string();
    fs::path kept = base;
    // The stamp has one-second resolution, so a second bad file in the same second gets "-2", the
    // next "-3".
    for (int n = 2; fs::exists(kept, ec); ++n) kept = base + "-" + std::to_string(n);
    fs::rename(file, kept, ec);
    // ec now holds the result of the rename, which resets what the exists calls left in it.
    const std::string message = ec ? "Controls file " + file.string() + " is unusable (" + why + ") and could not be moved (" +
                                         ec.message() + "): default controls this run"
                                   : "Controls file was unusable (" + why + "): kept as " + kept.filename().string() +
                                         ", default controls in use";
    diag::error("controls", message);
    return message;
}

bool ControlsFile::save(const fs::path& file, const ControlSettings& settings, std::string* error) {
    std::error_code ec;
    // A failure here isn't tested: without the folder the open below fails and reports it.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    json j = settings.bindings.toJson();
    j["version"] = kVersion;
    j["mouseLook"] = settings.mouseLook;
    j["rumble"] = settings.rumble;
    // Beside the target, so the rename stays within one file system.
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (out) out << j.dump(2) << "\n";
        // Flushing before the test brings out write errors, such as a full disk, while the old
        // file is still untouched. The scope then closes the stream before the rename.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
