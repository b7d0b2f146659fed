// panelDelay: the advert-loading panel. While open it fills its bar over TimeDelay seconds of
// real time, asks for an interstitial half a second after opening, and closes when full.
// Real time throughout, so it works on a frozen game.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace platform {
class Registry;
class Canvas;
class UiImage;
}  // namespace platform

class panelDelay : public platform::Component {
public:
    static constexpr double wait = 0.5;  // real seconds before the advert request

    platform::Ref<platform::Canvas> canvas;  // may be empty
    bool check = false;                      // the bar has filled
    platform::Ref<platform::UiImage> Bar;    // the countdown bar (fill amount 0..1)
    float TimeDelay = 0.0f;                  // real seconds the bar takes to fill

    void onEnable() override;
    void onFrame() override;
    void onDisable() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    // Waits 0.5 s of real time, then asks for the interstitial.
    platform::Routine ShowInterstitialWithDelay();
    // Waits 0.5 s of real time, then asks for the second interstitial source.
    platform::Routine ShowSecondaryInterstitialWithDelay();
    // Sets the fill (0..1) and shows it on the bar; the panel keeps counting without one.
    void setFill(float amount);

    float fill_ = 0.0f;  // the bar's fill, kept here so a panel without a bar still closes
};
