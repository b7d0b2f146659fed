// MainMenu: the controller of the main-menu scene. Switches the menu's panels, shows the coin
// balance, opens the links, places the menu's adverts and events, and starts the level load.
// Its two statics cross scene loads: the gameplay scene sets gameplayback before it leaves,
// and the advert-loading panel reads CheckExitPanel to pick its interstitial.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "progress/statics.h"

namespace platform {
class Registry;
class Text;
}  // namespace platform

class MainMenu : public platform::Component, public statics::MainMenu {
public:
    // gameplayback and CheckExitPanel: statics::MainMenu.

    platform::ObjectRef dummyAds_Loading;   // advert-loading panel; activating it asks for an interstitial
    platform::ObjectRef settingp;           // settings panel
    platform::ObjectRef quitp;              // quit confirmation
    platform::ObjectRef mainmenu;           // main panel
    platform::ObjectRef gunselectionPanel;  // character shop panel (carries gunselection)
    platform::ObjectRef levelselection;     // mode and level selection panel (carries levelselection)
    platform::ObjectRef selectionbar;       // hidden by upgrade
    platform::ObjectRef loadingpanel;       // shown while "gameplay" loads
    std::string buttonSound;                // clip name of the menu buttons' click
    int totalcash = 0;                      // "Cash" as last read (every frame)
    platform::Ref<platform::Text> cashtext; // shows totalcash

    // Links (settings); only http/https links are ever opened.
    std::string rateusUrl = "https://play.google.com/store/apps/details?id=com.ironshift.game";
    std::string moreappsUrl = "https://play.google.com/store/apps/developer?id=Ironshift";
    std::string privacyUrl = "https://ironshift.example.com/privacy";

    // Main panel -> character shop.
    void Play();
    // Character shop -> level selection; logs the character shown.
    void Next();
    // Level selection -> loading panel, then "gameplay".
    void startmission();
    // Opens the settings panel over the main panel.
    void Settings();
    // Leaving the settings: advert hook and event.
    void SettingBack();
    // Opens the quit confirmation.
    void Quit();
    // Confirms quitting: the application ends.
    void Yes();
    // Closes the quit confirmation, back to the main panel.
    void No();
    // A mode button: advert hook and the mode event.
    void ModeSelectionBtnAds();
    // A back button: click and advert hook.
    void Back();
    // Hides the selection bar.
    void upgrade();
    // Just the click.
    void OnView();
    // Opens the store page (with network) and logs "MM_Rate".
    void Rateus();
    // Opens the developer page (with network) and logs "MM_More".
    void MoreApps();
    // Opens the privacy page (with network).
    void Privacy();

    void onStart() override;
    void onFrame() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    // Held-activation load of "gameplay", one frame late.
    platform::Routine LoadYourAsyncScene();
    // Immediate load of "gameplay"; nothing in the code calls it.
    void gameplay();

    // Banners down, advert panel with network, then the small (top) or large (top-left) banner.
    void bannerHook(bool large);
    // Plays the click through this object's audio source.
    void click();
    // Hands url to the URL service when the network is reachable.
    void openLink(const std::string& url);
};
