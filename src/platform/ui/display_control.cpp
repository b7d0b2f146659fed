// DisplayControl: display.json applied to the window, renderer, UI and audio.
#include "platform/ui/display_control.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/services/log.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace platform {

// Keeps one DisplaySettings value and pushes it into the window, the UI and the renderer through
// apply(). The setters for stored settings edit that value and end in changed(), which applies and
// then saves, while load(), overrideGraphics() and restoreState() call apply() alone and so leave
// the file as it is. Fullscreen goes straight to the window and is not kept here. frameBegin()
// remembers the engine it is given, applies everything again when that engine is a new one, and
// passes the window's focus on to the music gain.
DisplayControl::DisplayControl(Window* window, std::filesystem::path settingsFile) : window_(window), file_(std::move(settingsFile)) {}

// An empty path returns before apply(), so the settings then first take effect through a later
// change or frameBegin(). With a path, apply() runs whatever the result, because the return value
// only reports whether the file was loaded.
bool DisplayControl::load() {
    if (file_.empty()) return false;
    std::string message;
    const DisplaySettings::LoadResult r = settings_.load(file_, &message);
    if (!message.empty()) diag::warn("display", message);
    apply();
    return r == DisplaySettings::LoadResult::Loaded;
}

// The whole struct is copied first, then its three numeric choices are brought into range from the
// argument. A graphics override stays in force; only setGraphics() drops it.
void DisplayControl::setAll(const DisplaySettings& s) {
    settings_ = s;
    settings_.frameRateCap = DisplaySettings::nearestFrameRateCap(s.frameRateCap);
    settings_.renderScale = DisplaySettings::clampRenderScale(s.renderScale);
    settings_.uiScale = DisplaySettings::clampUiScale(s.uiScale);
    changed();
}

bool DisplayControl::fullscreen() const { return window_ && window_->fullscreen(); }

void DisplayControl::setFullscreen(bool on) {
    // The window keeps this one in window.json with its size.
    if (window_) window_->setFullscreen(on);
}

void DisplayControl::setVsync(bool on) {
    settings_.vsync = on;
    changed();
}
void DisplayControl::setFrameRateCap(int fps) {
    settings_.frameRateCap = DisplaySettings::nearestFrameRateCap(fps);
    changed();
}
void DisplayControl::setRenderScale(int percent) {
    settings_.renderScale = DisplaySettings::clampRenderScale(percent);
    changed();
}
void DisplayControl::setUiScale(int percent) {
    settings_.uiScale = DisplaySettings::clampUiScale(percent);
    changed();
}
void DisplayControl::setWrapText(bool on) {
    settings_.wrapText = on;
    changed();
}
void DisplayControl::setColourBlindPalette(bool on) {
    settings_.colourBlindPalette = on;
    changed();
}
void DisplayControl::setPauseOnFocusLoss(bool on) {
    settings_.pauseOnFocusLoss = on;
    changed();
}

void DisplayControl::setGraphics(GraphicsQuality quality) {
    settings_.graphics = quality;
    graphicsOverride_.reset();  // the player's choice in the game replaces the command line's
    changed();
}
// settings_.graphics is left alone, so when another setter saves later, the file still gets the
// player's own quality and not the override.
void DisplayControl::overrideGraphics(GraphicsQuality quality) {
    graphicsOverride_ = quality;
    apply();
}

// Applying comes before saving, so a failed write costs only the stored copy. An empty path skips
// the save without a warning.
void DisplayControl::changed() {
    apply();
    if (!file_.empty() && !settings_.save(file_)) diag::warn("display", "cannot save " + file_.string() + "; the change lasts for this run");
}

void DisplayControl::apply() {
    // The window needs no engine, so its settings take effect even when apply() runs before any
    // engine exists.
    if (window_) {
        window_->setVsync(settings_.vsync);
        window_->setFrameRateCap(settings_.frameRateCap);
    }
    // The engine of the last frame wins over the current one. With neither, the UI and renderer
    // wait for frameBegin(), which applies again on meeting its engine.
    Engine* e = engine_ ? engine_ : (Engine::hasCurrent() ? &Engine::current() : nullptr);
    if (!e) return;
    if (UISystem* ui = e->system<UISystem>()) {
        ui->setUiScale(static_cast<float>(settings_.uiScale) / 100.0f);
        ui->setWrapText(settings_.wrapText);
        ui->setSignalPalette(settings_.colourBlindPalette ? SignalPalette::ColourBlind : SignalPalette::Standard);
    }
    if (RenderSystem* render = e->system<RenderSystem>()) {
        // apply() runs on every change, even an unrelated one such as text wrapping, so the
        // quality is set only when it differs from the one in force.
        if (render->graphicsQuality() != graphics()) render->setGraphicsQuality(graphics());
        // Zero selects automatic scaling, switched on only if it is off; any other value is a
        // percentage, so 75 becomes 0.75.
        if (settings_.renderScale <= 0) {
            if (!render->autoRenderScale()) render->setAutoRenderScale(true);
        } else {
            render->setRenderScale(static_cast<float>(settings_.renderScale) / 100.0f);
        }
    }
}

void DisplayControl::frameBegin(Engine& engine) {
    // engine_ starts null, so the first frame always applies the settings.
    if (engine_ != &engine) {
        engine_ = &engine;
        apply();
    }
    // Without an input system focused_ keeps its last value, which starts as true, so the music is
    // not ducked.
    if (InputSystem* input = engine.system<InputSystem>()) focused_ = input->windowFocused();
    if (AudioSystem* audio = engine.system<AudioSystem>()) audio->setMusicDuck(focused_ ? 1.0f : kUnfocusedMusicGain);
}

void DisplayControl::saveState(nlohmann::json& state) const {
    state["display"] = {{"uiScale", settings_.uiScale},
                        {"wrapText", settings_.wrapText},
                        {"colourBlindPalette", settings_.colourBlindPalette},
                        {"pauseOnFocusLoss", settings_.pauseOnFocusLoss}};
}

// Every field is checked before the first is assigned, so a refused state leaves the current
// settings untouched.
bool DisplayControl::restoreState(const nlohmann::json& state, std::string* error) {
    const auto it = state.find("display");
    if (it == state.end()) return true;  // a recording from before these settings: as they are
    const nlohmann::json& j = *it;
    auto bad = [&] {
        if (error) *error = "display state: \"uiScale\", \"wrapText\", \"colourBlindPalette\" or \"pauseOnFocusLoss\" is missing or wrong";
        return false;
    };
    if (!j.is_object()) return bad();
    const auto scale = j.find("uiScale"), wrap = j.find("wrapText"), palette = j.find("colourBlindPalette"), pause = j.find("pauseOnFocusLoss");
    if (scale == j.end() || !scale->is_number_integer() || wrap == j.end() || !wrap->is_boolean() || palette == j.end() ||
        !palette->is_boolean() || pause == j.end() || !pause->is_boolean())
        return bad();
    // Read wide so the range check sees the real number: 4294967396 narrowed to a 32-bit int first
    // would pass as 100.
    const long long s = scale->get<long long>();
    if (s < DisplaySettings::kMinUiScale || s > DisplaySettings::kMaxUiScale) return bad();
    settings_.uiScale = static_cast<int>(s);
    settings_.wrapText = wrap->get<bool>();
    settings_.colourBlindPalette = palette->get<bool>();
    settings_.pauseOnFocusLoss = pause->get<bool>();
    apply();  // not saved: the recording's settings are not the player's
    return true;
}

}  // namespace platform
