// ControlsFile: the player's controls kept between runs (controls.json in the data folder,
// beside window.json): every action's keys and pad button, mouse look and rumble.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/input/input_bindings.h"

namespace platform {

struct ControlSettings {
    InputBindings bindings;
    bool mouseLook = false;  // the mouse turns the walking forms' camera without a button held
    bool rumble = true;      // the pad shakes on hits and blasts, when it can
};

class ControlsFile {
public:
    static constexpr const char* kFileName = "controls.json";

    // Reads the file over `settings` (whose bindings carry the defaults). A missing file
    // leaves them as they are. A file that cannot be read or is not a controls file of ours
    // is renamed aside ("controls.json.corrupt-YYYYMMDD-HHMMSS"), the defaults stay, and the
    // one-line message for the player is returned; otherwise the result is empty.
    static std::string load(const std::filesystem::path& file, ControlSettings& settings);
    // Writes the settings atomically (a temporary file renamed over the old one); false with
    // *error when the folder or the disk refuses.
    static bool save(const std::filesystem::path& file, const ControlSettings& settings, std::string* error);
    // The name a bad file is renamed to, beside it.
    static std::string asideName(std::int64_t unixSeconds);
};

}  // namespace platform
