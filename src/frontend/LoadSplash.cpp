// LoadSplash: debug log off, the consent panel until the player continues, then the menu.
#include "frontend/LoadSplash.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/services/url.h"
#include "progress/savedkeys.h"

void LoadSplash::registerType(platform::Registry& r) {
    r.add<LoadSplash>("LoadSplash")
        .field("consent", &LoadSplash::consent)
        .field("privacyUrl", &LoadSplash::privacyUrl)
        .op("MainMenu", &LoadSplash::MainMenu)
        .op("NextScene", &LoadSplash::NextScene)
        .op("PrivacyPolicy", &LoadSplash::PrivacyPolicy);
}

void LoadSplash::onStart() {
    platform::DebugLog::disableForGood();
    platform::engine().setTimeScale(1.0);
    // Consent counts only once the player has pressed continue; until then every launch asks.
    if (savedkeys::getInt(savedkeys::Consent) == 1) MainMenu();
}

void LoadSplash::MainMenu() {
    if (savedkeys::getInt(savedkeys::Consent) != 1) savedkeys::setInt(savedkeys::Consent, 1);
    if (consent) consent->setActive(false);
    invoke("NextScene", kSplashSeconds);
}

void LoadSplash::NextScene() { platform::engine().loadScene(kMenuBuildIndex); }

void LoadSplash::PrivacyPolicy() {
    // Handed over without a network check; the URL service refuses anything but http/https.
    if (platform::UrlOpener* opener = platform::engine().services().url) opener->open(privacyUrl);
}
