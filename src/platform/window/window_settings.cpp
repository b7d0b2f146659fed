// WindowSettings: a tiny JSON file; a bad file is ignored rather than trusted.
#include "platform/window/window_settings.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace platform {

// Keeps the window size and fullscreen flag in a small JSON file. load checks both sizes before it
// assigns a member, so a rejected file leaves the caller's defaults or earlier values in force.
bool WindowSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return false;
    // The false argument turns exceptions off: broken JSON gives a discarded value, which is not
    // an object and fails the next test.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return false;
    const auto w = j.find("width"), h = j.find("height"), f = j.find("fullscreen");
    if (w == j.end() || h == j.end() || !w->is_number_integer() || !h->is_number_integer()) return false;
    const int wv = w->get<int>(), hv = h->get<int>();
    if (wv < 320 || hv < 200 || wv > 16384 || hv > 16384) return false;
    width = wv;
    height = hv;
    // A missing or non-boolean flag reads as windowed and does not reject the file.
    fullscreen = f != j.end() && f->is_boolean() && f->get<bool>();
    return true;
}

bool WindowSettings::save(const std::filesystem::path& file) const {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << nlohmann::json{{"width", width}, {"height", height}, {"fullscreen", fullscreen}}.dump(2) << "\n";
        if (!out) return false;
    }
    // The block above has closed the stream, so its buffer is written out before the file takes
    // its final name.
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace platform
