// The Display panel: one button per setting, each label showing the value in force.
#include "frontend/displaysettings.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/display_control.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

// Steps display and accessibility settings from buttons and writes the values in force on their
// labels. A button's method looks up the DisplayControl system, works out the next value from the
// current one, hands it over and calls refresh. The panel keeps no copy of a setting: refresh
// reads them back on enabling and on every frame, so a change made elsewhere also reaches the
// labels. Without that system the buttons change nothing and the labels show a dash.
void displaysettings::registerType(platform::Registry& r) {
    r.add<displaysettings>("displaysettings")
        .field("fullscreentext", &displaysettings::fullscreentext)
        .field("vsynctext", &displaysettings::vsynctext)
        .field("frameratetext", &displaysettings::frameratetext)
        .field("renderscaletext", &displaysettings::renderscaletext)
        .field("uiscaletext", &displaysettings::uiscaletext)
        .field("wraptext", &displaysettings::wraptext)
        .field("palettetext", &displaysettings::palettetext)
        .field("focuspausetext", &displaysettings::focuspausetext)
        .field("uiscalenote", &displaysettings::uiscalenote)
        .op("ToggleFullscreen", &displaysettings::ToggleFullscreen)
        .op("ToggleVsync", &displaysettings::ToggleVsync)
        .op("NextFrameRateCap", &displaysettings::NextFrameRateCap)
        .op("RenderScaleDown", &displaysettings::RenderScaleDown)
        .op("RenderScaleUp", &displaysettings::RenderScaleUp)
        .op("UiScaleDown", &displaysettings::UiScaleDown)
        .op("UiScaleUp", &displaysettings::UiScaleUp)
        .op("ToggleWrap", &displaysettings::ToggleWrap)
        .op("TogglePalette", &displaysettings::TogglePalette)
        .op("ToggleFocusPause", &displaysettings::ToggleFocusPause);
}

namespace {

using platform::DisplaySettings;

constexpr int kRenderScaleStep = 10;
constexpr int kUiScaleStep = 25;

std::string onOff(bool on) { return on ? "On" : "Off"; }
std::string percent(int p) { return std::to_string(p) + " %"; }

void show(const platform::Ref<platform::Text>& t, const std::string& s) {
    // refresh runs on each frame, so the text is set only when it differs; an unassigned label is
    // skipped.
    if (t && t->text != s) t->setText(s);
}

}  // namespace

// Auto is stored as 0 and sits below the lowest percentage, so it needs its own step on each side.
// With the header's range, up goes 0, 50, 60 and stops at 100, since the smaller of 100 and 110 is
// taken, and down goes 60, 50, 0. A direction of 0 counts as down.
int displaysettings::renderScaleStep(int p, int direction) {
    if (direction > 0) return p <= 0 ? DisplaySettings::kMinRenderScale : std::min(DisplaySettings::kMaxRenderScale, p + kRenderScaleStep);
    if (p <= DisplaySettings::kMinRenderScale) return 0;
    return p - kRenderScaleStep;
}

// The clamp holds both ends: with the header's range, 200 + 25 = 225 comes back as 200 and 75 - 25
// = 50 as 75.
int displaysettings::uiScaleStep(int p, int direction) {
    return DisplaySettings::clampUiScale(p + (direction > 0 ? kUiScaleStep : -kUiScaleStep));
}

std::string displaysettings::uiScaleNote(float chosen, float lowest) {
    // Whole percents as the setting shows them; the fitted scale is found to a tenth of one.
    const int shown = static_cast<int>(std::floor(lowest * 100.0f + 0.05f));
    // The 0.05 keeps a fit just short of a whole percent from losing it: 0.7998 gives 79.98 +
    // 0.05, shown as 80, while 0.874 gives 87. Against a chosen 1.0 that 87 is below 100 and
    // yields the note; a lowest scale of 1.0 yields an empty string.
    if (shown >= static_cast<int>(std::lround(chosen * 100.0f))) return "";
    return "Some screens at " + percent(shown) + " on this window";
}

// Null when no display system runs, so callers test the result before using it.
platform::DisplayControl* displaysettings::control() const { return platform::engine().system<platform::DisplayControl>(); }

void displaysettings::ToggleFullscreen() {
    // The current mode comes from fullscreen(), as it does for the label, and not from settings()
    // as in the other toggles.
    if (auto* c = control()) c->setFullscreen(!c->fullscreen());
    refresh();
}
void displaysettings::ToggleVsync() {
    if (auto* c = control()) c->setVsync(!c->settings().vsync);
    refresh();
}
void displaysettings::NextFrameRateCap() {
    if (auto* c = control()) {
        const auto& caps = DisplaySettings::kFrameRateCaps;
        const auto it = std::find(caps.begin(), caps.end(), c->settings().frameRateCap);
        // The end test comes first because it + 1 is not valid on end(). By the header's list 60
        // goes to 120, while 144, the last entry, and a value not in the list both go to the
        // first.
        c->setFrameRateCap(it == caps.end() || it + 1 == caps.end() ? caps.front() : *(it + 1));
    }
    refresh();
}
void displaysettings::RenderScaleDown() {
    if (auto* c = control()) c->setRenderScale(renderScaleStep(c->settings().renderScale, -1));
    refresh();
}
void displaysettings::RenderScaleUp() {
    if (auto* c = control()) c->setRenderScale(renderScaleStep(c->settings().renderScale, +1));
    refresh();
}
void displaysettings::UiScaleDown() {
    if (auto* c = control()) c->setUiScale(uiScaleStep(c->settings().uiScale, -1));
    refresh();
}
void displaysettings::UiScaleUp() {
    if (auto* c = control()) c->setUiScale(uiScaleStep(c->settings().uiScale, +1));
    refresh();
}
void displaysettings::ToggleWrap() {
    if (auto* c = control()) c->setWrapText(!c->settings().wrapText);
    refresh();
}
void displaysettings::TogglePalette() {
    if (auto* c = control()) c->setColourBlindPalette(!c->settings().colourBlindPalette);
    refresh();
}
void displaysettings::ToggleFocusPause() {
    if (auto* c = control()) c->setPauseOnFocusLoss(!c->settings().pauseOnFocusLoss);
    refresh();
}

void displaysettings::onEnable() { refresh(); }
void displaysettings::onFrame() { refresh(); }

void displaysettings::refresh() {
    const platform::DisplayControl* c = control();
    if (!c) {
        // A scene run without the display system (a test rig): nothing to show or change.
        for (auto* t : {&fullscreentext, &vsynctext, &frameratetext, &renderscaletext, &uiscaletext, &wraptext, &palettetext, &focuspausetext})
            show(*t, "-");
        show(uiscalenote, "");
        return;
    }
    const DisplaySettings& s = c->settings();
    show(fullscreentext, onOff(c->fullscreen()));
    show(vsynctext, onOff(s.vsync));
    show(frameratetext, s.frameRateCap > 0 ? std::to_string(s.frameRateCap) + " fps" : "Off");
    show(renderscaletext, s.renderScale > 0 ? percent(s.renderScale) : "Auto");
    show(uiscaletext, percent(s.uiScale));
    show(wraptext, onOff(s.wrapText));
    show(palettetext, s.colourBlindPalette ? "Blue / orange" : "Green / red");
    show(focuspausetext, onOff(s.pauseOnFocusLoss));
    const platform::UISystem* ui = platform::engine().system<platform::UISystem>();
    // The note compares two scales taken from the UI system itself; without that system it stays
    // empty.
    show(uiscalenote, ui ? uiScaleNote(ui->uiScale(), ui->lowestCanvasUiScale()) : "");
}
