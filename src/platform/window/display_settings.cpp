// DisplaySettings: display.json read value by value, so one bad value costs only itself.
#include "platform/window/display_settings.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// Turns display.json into a DisplaySettings and back. load sorts files into missing, unusable and
// usable, moves an unusable one away through setAsideBadFile, and otherwise passes each key
// through a small checker that falls back or rounds by itself. The nearest and clamp functions
// decide which numbers are allowed, and addLine gathers one line for each problem, separated by
// newlines, or does nothing when the caller passed no message. save writes the same keys that load
// looks up, so a new setting has to be added to both.
void addLine(std::string* message, const std::string& line) {
    if (!message) return;
    if (!message->empty()) *message += "\n";
    *message += line;
}

}  // namespace

// The one place where the words are spelled: parseGraphicsQuality compares against it and save
// writes its result. The switch has no default, so a compiler can warn when a new enumerator is
// not handled.
const char* graphicsQualityName(GraphicsQuality q) {
    switch (q) {
        case GraphicsQuality::Full: return "full";
        case GraphicsQuality::Fast: return "fast";
        case GraphicsQuality::Automatic: break;
    }
    return "auto";
}

// Tries the name of each listed value, so the match is exact and "Full" is refused. A new
// enumerator must also be added to this list or its word will never parse.
bool parseGraphicsQuality(std::string_view word, GraphicsQuality& out) {
    for (GraphicsQuality q : {GraphicsQuality::Automatic, GraphicsQuality::Full, GraphicsQuality::Fast}) {
        if (word == graphicsQualityName(q)) {
            out = q;
            return true;
        }
    }
    return false;
}

// Rounds up, relying on the caps being in ascending order: 45 gives 60, 61 gives 120, and anything
// above 144 gives 144. Zero and negatives mean no cap.
int DisplaySettings::nearestFrameRateCap(int fps) {
    if (fps <= 0) return 0;
    for (int cap : kFrameRateCaps)
        if (cap >= fps) return cap;
    return kFrameRateCaps.back();
}

// Zero must survive as the automatic setting, so it skips the clamp: -5 gives 0, 30 gives 50, 150
// gives 100.
int DisplaySettings::clampRenderScale(int percent) {
    return percent <= 0 ? 0 : std::clamp(percent, kMinRenderScale, kMaxRenderScale);
}

int DisplaySettings::clampUiScale(int percent) { return std::clamp(percent, kMinUiScale, kMaxUiScale); }

std::filesystem::path setAsideBadFile(const std::filesystem::path& file) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = file.string() + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 1; n < 100; ++n) {
        const std::filesystem::path to = n == 1 ? base : base + "-" + std::to_string(n);
        // rename replaces an existing file on POSIX, so a taken name is skipped to keep earlier
        // copies. Two bad files in one second end in the plain stamp and then "-2".
        if (std::filesystem::exists(to, ec)) continue;
        std::filesystem::rename(file, to, ec);
        return ec ? std::filesystem::path() : to;
    }
    return {};
}

// A key that is absent leaves its field as it was, and Missing leaves every field alone, so the
// defaults apply when this is called on a fresh object.
DisplaySettings::LoadResult DisplaySettings::load(const std::filesystem::path& file, std::string* message) {
    if (message) message->clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return LoadResult::Missing;
    std::ifstream in(file, std::ios::binary);
    // Opening a directory as a stream can succeed on Linux; without the second test it would read
    // as empty text and be renamed as a bad file.
    if (!in || std::filesystem::is_directory(file, ec)) {
        // A file this account may not read is the player's to fix, not ours to move.
        addLine(message, "cannot read " + file.string() + " (check its owner and mode); the default display settings are used");
        return LoadResult::Missing;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so
    // broken text, an empty file and a bare array all take the branch below.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        *this = DisplaySettings{};
        const std::filesystem::path moved = setAsideBadFile(file);
        addLine(message, moved.empty() ? file.string() + " is not a settings file and cannot be moved aside; the default display settings are used"
                                       : file.string() + " is not a settings file: kept as " + moved.string() +
                                             "; the default display settings are used");
        return LoadResult::SetAside;
    }
    const DisplaySettings defaults;
    auto flag = [&](const char* key, bool& out, bool fallback) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else {
            out = fallback;
            addLine(message, file.string() + ": \"" + key + "\" must be true or false; the default is used");
        }
    };
    // A whole number, put to the nearest value the setting may hold.
    auto number = [&](const char* key, int& out, int fallback, int (*nearest)(int)) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        // A value written as 60.0 is a floating-point number to the parser and is refused too.
        if (!it->is_number_integer()) {
            out = fallback;
            addLine(message, file.string() + ": \"" + key + "\" must be a whole number; the default is used");
            return;
        }
        const long long v = it->get<long long>();
        // Narrowed before the cast so that a huge number cannot wrap: 5000000000 becomes 1000000,
        // and a frame-rate cap then settles at 144.
        const int asked = static_cast<int>(std::clamp<long long>(v, -1000000, 1000000));
        out = nearest(asked);
        if (out != v) addLine(message, file.string() + ": \"" + key + "\" " + std::to_string(v) + " is not offered; " + std::to_string(out) + " is used");
    };
    flag("vsync", vsync, defaults.vsync);
    number("frameRateCap", frameRateCap, defaults.frameRateCap, &nearestFrameRateCap);
    number("renderScale", renderScale, defaults.renderScale, &clampRenderScale);
    number("uiScale", uiScale, defaults.uiScale, &clampUiScale);
    flag("wrapText", wrapText, defaults.wrapText);
    flag("colourBlindPalette", colourBlindPalette, defaults.colourBlindPalette);
    flag("pauseOnFocusLoss", pauseOnFocusLoss, defaults.pauseOnFocusLoss);
    if (const auto it = j.find("graphics"); it != j.end()) {
        // The string test comes first because get<std::string> throws on any other kind.
        if (!it->is_string() || !parseGraphicsQuality(it->get<std::string>(), graphics)) {
            graphics = defaults.graphics;
            addLine(message, file.string() + ": \"graphics\" must be \"auto\", \"full\" or \"fast\"; \"auto\" is used");
        }
    }
    return LoadResult::Loaded;
}

bool DisplaySettings::save(const std::filesystem::path& file) const {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        const json j{{"vsync", vsync},       {"frameRateCap", frameRateCap},
                     {"renderScale", renderScale}, {"uiScale", uiScale},
                     {"wrapText", wrapText}, {"colourBlindPalette", colourBlindPalette},
                     {"pauseOnFocusLoss", pauseOnFocusLoss}, {"graphics", graphicsQualityName(graphics)}};
        out << j.dump(2) << "\n";
        // Flushed before the rename so that a full disk is noticed while the old file is still in
        // place.
        if (!out.flush()) return false;
    }
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace platform
