// The advert-loading panel: a real-time bar and one delayed interstitial request per opening.
#include "playcontrol/panelDelay.h"

#include <algorithm>

#include "progress/statics.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/services/ads.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

// Opening the panel empties the bar and starts one of two request routines; each frame then adds
// real time to the fill, and a full bar deactivates the object. Closing cancels a request that is
// still waiting, so one goes out only if the panel stays open through the wait. The op names
// registered here are the strings used to start and stop the routines.
void panelDelay::registerType(platform::Registry& r) {
    r.add<panelDelay>("panelDelay")
        .field("canvas", &panelDelay::canvas)
        .field("check", &panelDelay::check)
        .field("Bar", &panelDelay::Bar)
        .field("TimeDelay", &panelDelay::TimeDelay)
        .op("ShowInterstitialWithDelay", &panelDelay::ShowInterstitialWithDelay)
        .op("ShowSecondaryInterstitialWithDelay", &panelDelay::ShowSecondaryInterstitialWithDelay);
}

void panelDelay::onEnable() {
    if (canvas) canvas->renderMode = platform::CanvasMode::Overlay;
    check = false;
    setFill(0.0f);
    // A panel with no fill time closes on its first frame; there is no time to show an advert.
    if (TimeDelay <= 0.0f) return;
    // The flag is read once per opening; a later change does not switch the advert source.
    startRoutine(statics::MainMenu::CheckExitPanel ? "ShowSecondaryInterstitialWithDelay" : "ShowInterstitialWithDelay");
}

void panelDelay::onFrame() {
    if (TimeDelay <= 0.0f) {
        // Filling at once also keeps a zero TimeDelay out of the division below.
        setFill(1.0f);
    } else if (!check && fill_ < 1.0f) {
        const double dt = platform::engine().time().unscaledDeltaTime();
        // With TimeDelay 4 and a 0.02 s frame the fill grows by 0.005, so the bar takes about 200
        // frames.
        setFill(fill_ + static_cast<float>(dt / TimeDelay));
    }
    if (fill_ >= 1.0f) {
        object().setActive(false);
        check = true;
    }
}

void panelDelay::setFill(float amount) {
    fill_ = std::clamp(amount, 0.0f, 1.0f);
    if (Bar) Bar->setFillAmount(fill_);
}

void panelDelay::onDisable() {
    if (canvas) canvas->renderMode = platform::CanvasMode::Camera;
    // A request not made yet is never made.
    stopRoutine("ShowInterstitialWithDelay");
    // Both are stopped because the flag that chose one may have changed since. With TimeDelay 0.3
    // the bar fills before the 0.5 s wait ends, so no request is made.
    stopRoutine("ShowSecondaryInterstitialWithDelay");
}

platform::Routine panelDelay::ShowInterstitialWithDelay() {
    co_await platform::waitRealSeconds(wait);
    if (platform::AdService* ads = platform::engine().services().ads) ads->showInterstitial();
}

platform::Routine panelDelay::ShowSecondaryInterstitialWithDelay() {
    co_await platform::waitRealSeconds(wait);
    if (platform::AdService* ads = platform::engine().services().ads) ads->showInterstitial2();
}
