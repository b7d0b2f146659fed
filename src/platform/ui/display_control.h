// DisplayControl: the player's display and accessibility settings in force. It applies them to
// the window (fullscreen, vsync, frame-rate cap), the renderer (render scale), the UI (UI scale,
// wrapping, the signal palette) and the audio (the music ducks while the window is in the
// background), saves each change to display.json at once, and tells the game whether a level
// should pause when the window loses the keyboard.
//
// Wiring: add it after the input, UI, audio and render systems exist (it finds them through
// the engine at each frame begin); load() and apply once before the first frame.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/window/display_settings.h"

namespace platform {

class Window;

class DisplayControl : public EngineSystem {
public:
    // window may be null (headless, tests); settingsFile empty: changes are not saved (a replay).
    DisplayControl(Window* window, std::filesystem::path settingsFile);

    // Reads the settings file (a bad one is set aside with a warning). False when it was missing or bad.
    bool load();
    const DisplaySettings& settings() const { return settings_; }
    // Takes every setting at once (tests, tools) and applies it; saved like any change.
    void setAll(const DisplaySettings& settings);

    // ---- each change applies now and is saved ----
    bool fullscreen() const;
    void setFullscreen(bool on);
    void setVsync(bool on);
    void setFrameRateCap(int fps);        // put to the nearest cap offered
    void setRenderScale(int percent);     // 0: automatic, else 50..100
    void setUiScale(int percent);         // 75..200
    void setWrapText(bool on);
    void setColourBlindPalette(bool on);
    void setPauseOnFocusLoss(bool on);
    void setGraphics(GraphicsQuality quality);
    // This run draws at that quality whatever display.json says (--graphics); not saved.
    void overrideGraphics(GraphicsQuality quality);
    // The graphics setting in force: the override, else the saved one.
    GraphicsQuality graphics() const { return graphicsOverride_.value_or(settings_.graphics); }

    // True while the window is in the background and the player wants a level paused then.
    bool pauseWanted() const { return !focused_ && settings_.pauseOnFocusLoss; }
    bool windowFocused() const { return focused_; }
    // The music's gain while the window is in the background.
    static constexpr float kUnfocusedMusicGain = 0.25f;

    void frameBegin(Engine& engine) override;
    // What changes how the game takes input (UI scale, wrapping, palette, the focus pause) is
    // part of a recording's start state, so a replay lays out and pauses as the run did.
    void saveState(nlohmann::json& state) const override;
    bool restoreState(const nlohmann::json& state, std::string* error) override;

private:
    Window* window_;
    std::filesystem::path file_;
    DisplaySettings settings_;
    std::optional<GraphicsQuality> graphicsOverride_;
    bool focused_ = true;
    Engine* engine_ = nullptr;  // the engine of the last frame, for changes between frames

    void apply();
    void changed();
};

}  // namespace platform
