// AdTester: advert requests from content (demo buttons), and the advert component types.
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/ad_overlay.h"

namespace platform {

// Forwards advert requests from content to the engine's advert service. The service is looked up
// on each request rather than kept, and without one every request does nothing. Content reaches
// the methods by the operation names that registerAdTypes gives them.
AdService* AdTester::service() const { return scene().engine().services().ads; }

void AdTester::ShowSmallBanner() {
    // The position is read at the time of the call, so a changed smallPosition takes effect at the
    // next show.
    if (AdService* a = service()) a->showSmallBanner(smallPosition);
}
void AdTester::HideSmallBanner() {
    if (AdService* a = service()) a->hideSmallBanner();
}
void AdTester::ShowLargeBanner() {
    if (AdService* a = service()) a->showLargeBanner(largePosition);
}
void AdTester::HideLargeBanner() {
    if (AdService* a = service()) a->hideLargeBanner();
}
void AdTester::ShowInterstitial() {
    if (AdService* a = service()) a->showInterstitial();
}
void AdTester::ShowInterstitial2() {
    if (AdService* a = service()) a->showInterstitial2();
}

void registerAdTypes(Registry& registry) {
    // Makes a repeated call harmless: the type is added once per registry.
    if (registry.find("AdTester")) return;
    // Content refers to these strings, so renaming one breaks the content that uses it, even if
    // the C++ member keeps its name.
    registry.add<AdTester>("AdTester")
        .field("smallPosition", &AdTester::smallPosition)
        .field("largePosition", &AdTester::largePosition)
        .op("ShowSmallBanner", &AdTester::ShowSmallBanner)
        .op("HideSmallBanner", &AdTester::HideSmallBanner)
        .op("ShowLargeBanner", &AdTester::ShowLargeBanner)
        .op("HideLargeBanner", &AdTester::HideLargeBanner)
        .op("ShowInterstitial", &AdTester::ShowInterstitial)
        .op("ShowInterstitial2", &AdTester::ShowInterstitial2);
}

}  // namespace platform
