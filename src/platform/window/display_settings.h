// DisplaySettings: how the player wants the game shown, remembered between runs in
// display.json beside window.json (which keeps the window's size and fullscreen).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// How much the 3D view draws: Automatic picks Fast on a software rasteriser (Mesa's llvmpipe,
// softpipe, swrast) and Full on a real GPU; the other two are the player's fixed choice.
enum class GraphicsQuality { Automatic, Full, Fast };
// "auto", "full", "fast": the words display.json and --graphics use.
const char* graphicsQualityName(GraphicsQuality q);
// False (out untouched) for any other word.
bool parseGraphicsQuality(std::string_view word, GraphicsQuality& out);

struct DisplaySettings {
    // The frame-rate caps offered (0: no cap beyond vsync).
    static constexpr std::array<int, 5> kFrameRateCaps{0, 30, 60, 120, 144};
    static constexpr int kMinRenderScale = 50, kMaxRenderScale = 100;  // percent; 0 is automatic
    static constexpr int kMinUiScale = 75, kMaxUiScale = 200;          // percent

    bool vsync = true;
    int frameRateCap = 0;
    int renderScale = 0;          // percent of the window the 3D view is drawn at; 0: chosen from frame times
    int uiScale = 100;            // percent every canvas and its text are drawn at
    bool wrapText = true;         // text wraps inside its rectangle instead of running past it
    bool colourBlindPalette = false;  // the HUD's red/green signals in orange/blue
    bool pauseOnFocusLoss = true;     // a level in play pauses when another window takes the keyboard
    GraphicsQuality graphics = GraphicsQuality::Automatic;

    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;

    // The file beside window.json in the data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDir) { return dataDir / "display.json"; }

    enum class LoadResult { Loaded, Missing, SetAside };
    // Reads the file. A file that is not a JSON object is renamed to
    // display.json.corrupt-YYYYMMDD-HHMMSS (never deleted) and the defaults are used; a single
    // value of the wrong kind or out of range takes its default. `message` gets one line for
    // each problem (empty when all was well).
    LoadResult load(const std::filesystem::path& file, std::string* message);
    // Writes the file atomically (temp file + rename); false on failure.
    bool save(const std::filesystem::path& file) const;

    // The nearest value each setting may hold (a cap not offered goes to the next one up).
    static int nearestFrameRateCap(int fps);
    static int clampRenderScale(int percent);
    static int clampUiScale(int percent);
};

// Renames a file the game cannot read to NAME.corrupt-YYYYMMDD-HHMMSS (-2, -3 if taken) and
// returns the new path, or empty when it could not be moved.
std::filesystem::path setAsideBadFile(const std::filesystem::path& file);

}  // namespace platform
