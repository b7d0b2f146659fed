// displaysettings: the Display panel of the settings screen. Each row shows one display or
// accessibility setting and its button changes it: fullscreen, vsync, the frame-rate cap, the
// render scale, the UI scale, text wrapping, the colour-blind palette and the pause when the
// window loses focus. Changes take effect and are saved at once (platform::DisplayControl).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Registry;
class Text;
class DisplayControl;
}  // namespace platform

class displaysettings : public platform::Component {
public:
    // The value shown on each row's button.
    platform::Ref<platform::Text> fullscreentext;
    platform::Ref<platform::Text> vsynctext;
    platform::Ref<platform::Text> frameratetext;
    platform::Ref<platform::Text> renderscaletext;
    platform::Ref<platform::Text> uiscaletext;
    platform::Ref<platform::Text> wraptext;
    platform::Ref<platform::Text> palettetext;
    platform::Ref<platform::Text> focuspausetext;
    // A short note when some screen on this window is drawn below the chosen UI scale (its
    // layout would not fit there); empty otherwise.
    platform::Ref<platform::Text> uiscalenote;

    void ToggleFullscreen();
    void ToggleVsync();
    // Off, 30, 60, 120, 144, then Off again.
    void NextFrameRateCap();
    // Auto, 50 %, 60 % ... 100 %: down stops at Auto, up at 100 %.
    void RenderScaleDown();
    void RenderScaleUp();
    // 75 % to 200 % in steps of 25.
    void UiScaleDown();
    void UiScaleUp();
    void ToggleWrap();
    void TogglePalette();
    void ToggleFocusPause();

    // The labels follow the settings (F11 changes fullscreen from anywhere).
    void onEnable() override;
    void onFrame() override;

    // The next render scale down or up from `percent` (0 is Auto).
    static int renderScaleStep(int percent, int direction);
    // The next UI scale down or up from `percent`.
    static int uiScaleStep(int percent, int direction);
    // The note for a chosen UI scale when the lowest scale a screen is drawn at is `lowest`.
    static std::string uiScaleNote(float chosen, float lowest);

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    platform::DisplayControl* control() const;
    void refresh();
};
