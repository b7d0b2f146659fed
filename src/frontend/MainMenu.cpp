// MainMenu: the menu's panels, coin display, links, adverts, events and the level load.
#include "frontend/MainMenu.h"

#include "frontend/gunselection.h"
#include "frontend/levelselection.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/services/network.h"
#include "platform/services/url.h"
#include "platform/ui/text.h"
#include "progress/savedkeys.h"
#include "progress/sceneloading.h"
#include "progress/analytics_events.h"
#include "progress/buttonclick.h"

// Runs the main menu as a set of panels switched on and off by button operations, which the
// content reaches through the names bound here. Most operations combine the same helpers: a click,
// an analytics event, and bannerHook, which swaps the banner and may raise the advert panel. The
// usual path is Play, Next, startmission, and then a routine that loads the gameplay scene. Two
// statics outlive the scene: one picks the first panel shown at start, the other tells the advert
// panel that the player is quitting. Services are looked up at each use and may be null.
void MainMenu::registerType(platform::Registry& r) {
    r.add<MainMenu>("MainMenu")
        .field("dummyAds_Loading", &MainMenu::dummyAds_Loading)
        .field("settingp", &MainMenu::settingp)
        .field("quitp", &MainMenu::quitp)
        .field("mainmenu", &MainMenu::mainmenu)
        .field("gunselectionPanel", &MainMenu::gunselectionPanel)
        .field("levelselection", &MainMenu::levelselection)
        .field("selectionbar", &MainMenu::selectionbar)
        .field("loadingpanel", &MainMenu::loadingpanel)
        .field("buttonSound", &MainMenu::buttonSound)
        .field("totalcash", &MainMenu::totalcash)
        .field("cashtext", &MainMenu::cashtext)
        .field("rateusUrl", &MainMenu::rateusUrl)
        .field("moreappsUrl", &MainMenu::moreappsUrl)
        .field("privacyUrl", &MainMenu::privacyUrl)
        .op("Play", &MainMenu::Play)
        .op("Next", &MainMenu::Next)
        .op("startmission", &MainMenu::startmission)
        .op("Settings", &MainMenu::Settings)
        .op("SettingBack", &MainMenu::SettingBack)
        .op("Quit", &MainMenu::Quit)
        .op("Yes", &MainMenu::Yes)
        .op("No", &MainMenu::No)
        .op("ModeSelectionBtnAds", &MainMenu::ModeSelectionBtnAds)
        .op("Back", &MainMenu::Back)
        .op("upgrade", &MainMenu::upgrade)
        .op("OnView", &MainMenu::OnView)
        .op("Rateus", &MainMenu::Rateus)
        .op("MoreApps", &MainMenu::MoreApps)
        .op("Privacy", &MainMenu::Privacy)
        .op("LoadYourAsyncScene", &MainMenu::LoadYourAsyncScene)
        .op("gameplay", &MainMenu::gameplay);
}


namespace {

platform::AdService* adService() { return platform::engine().services().ads; }

bool networkReachable() {
    platform::NetworkService* net = platform::engine().services().network;
    // A missing network service counts as no network, so links stay shut and the advert panel
    // stays down.
    return net && net->reachability() != platform::Reachability::None;
}

// Both banners down before a new one goes up.
void hideBanners(platform::AdService& ads) {
    ads.hideSmallBanner();
    ads.hideLargeBanner();
}

}  // namespace

void MainMenu::onStart() {
    if (adService()) {
        bannerHook(false);
        progress::logEvent("MM_Show");
    }
    // A level may have left the game frozen.
    platform::engine().setTimeScale(1.0);
    if (platform::AppControl* app = platform::engine().services().app) app->setKeepScreenAwake(true);
    // A negative balance is corrected in the store itself, before onFrame first shows it: -50 is
    // saved as 0.
    if (savedkeys::getInt(savedkeys::Cash) < 0) savedkeys::setInt(savedkeys::Cash, 0);
    // The flag was set before the previous scene was left, so a player coming back from a level
    // lands on the level selection. Only the chosen panel is switched on here; the others keep the
    // state the scene gave them.
    setActive(gameplayback ? levelselection : mainmenu, true);
}

void MainMenu::onFrame() {
    // Read every frame: the shop and the levels change "Cash" behind the menu's back.
    totalcash = savedkeys::getInt(savedkeys::Cash);
    if (cashtext) cashtext->setText(std::to_string(totalcash));
}

void MainMenu::bannerHook(bool large) {
    platform::AdService* ads = adService();
    // Without an advert service the advert panel is not raised either, even when the network is
    // up.
    if (!ads) return;
    hideBanners(*ads);
    // Only the panel depends on the network; the banner below is requested either way.
    if (networkReachable()) setActive(dummyAds_Loading, true);
    if (large)
        ads->showLargeBanner(platform::BannerPosition::TopLeft);
    else
        ads->showSmallBanner(platform::BannerPosition::Top);
}

void MainMenu::click() { progress::playClick(*this, buttonSound); }

void MainMenu::openLink(const std::string& url) {
    if (!networkReachable()) return;
    // The URL service opens http/https links only and logs anything else it refuses.
    if (platform::UrlOpener* opener = platform::engine().services().url) opener->open(url);
}

void MainMenu::Play() {
    // bannerHook checks for the service itself, so this test matters for the event: MM_Play, like
    // MM_Show at start, is logged only when there is an advert service. The other events here do
    // not depend on one.
    if (adService()) {
        bannerHook(false);
        progress::logEvent("MM_Play");
    }
    click();
    setActive(mainmenu, false);
    setActive(gunselectionPanel, true);
}

void MainMenu::Next() {
    // The event carries the shop's current index, so a shop standing on 2 logs
    // "Player_Selection_2". With no shop the event is skipped, but the panels still change.
    if (gunselection* shop = gunselection::instance.get())
        progress::logEvent("Player_Selection_" + std::to_string(shop->i));
    else
        platform::diag::warn("menu", "no character shop: \"Player_Selection_\" not logged");
    click();
    setActive(gunselectionPanel, false);
    setActive(levelselection, true);
}

void MainMenu::startmission() {
    setActive(levelselection, false);
    click();
    setActive(loadingpanel, true);
    // The same banner swap as bannerHook(true), but without raising the advert panel, so that one
    // does not open over the loading panel.
    if (platform::AdService* ads = adService()) {
        hideBanners(*ads);
        ads->showLargeBanner(platform::BannerPosition::TopLeft);
    }
    // The routine is started by name, and the string matches the operation bound in registerType;
    // rename the two together.
    startRoutine("LoadYourAsyncScene");
}

void MainMenu::Settings() {
    bannerHook(true);
    click();
    setActive(settingp, true);
}

void MainMenu::SettingBack() {
    bannerHook(false);
    progress::logEvent("MM_Setting");
}

void MainMenu::Quit() {
    // Set before the advert panel opens: it picks the quit interstitial from this flag.
    CheckExitPanel = true;
    if (platform::AdService* ads = adService()) {
        hideBanners(*ads);
        ads->showLargeBanner(platform::BannerPosition::TopLeft);
        if (networkReachable()) setActive(dummyAds_Loading, true);
    }
    progress::logEvent("MM_Exit");
    click();
    setActive(quitp, true);
    setActive(mainmenu, false);
}

void MainMenu::Yes() {
    progress::logEvent("MM_Exit_Yes");
    click();
    if (platform::AppControl* app = platform::engine().services().app) app->requestQuit();
}

void MainMenu::No() {
    // Cleared before bannerHook, which may raise the advert panel. That panel reads the flag, and
    // would still pick the quit interstitial if this came later.
    CheckExitPanel = false;
    bannerHook(false);
    progress::logEvent("MM_Exit_No");
    click();
    setActive(mainmenu, true);
    setActive(quitp, false);
}

void MainMenu::ModeSelectionBtnAds() {
    bannerHook(false);
    // The number is read from the level selection's static at the moment of the call, so the mode
    // must be stored there before this operation runs.
    progress::logEvent("Mode_Selected_" + std::to_string(statics::levelselection::modeNumTemp));
}

void MainMenu::Back() {
    click();
    bannerHook(false);
}

void MainMenu::upgrade() {
    click();
    setActive(selectionbar, false);
}

void MainMenu::OnView() { click(); }

// The event counts presses, not opened pages: it is logged even when openLink returns early for
// lack of a network. MoreApps does the same.
void MainMenu::Rateus() {
    click();
    openLink(rateusUrl);
    progress::logEvent("MM_Rate");
}

void MainMenu::MoreApps() {
    click();
    openLink(moreappsUrl);
    progress::logEvent("MM_More");
}

void MainMenu::Privacy() {
    click();
    openLink(privacyUrl);
}

platform::Routine MainMenu::LoadYourAsyncScene() { return progress::heldActivationLoad("gameplay", true); }

void MainMenu::gameplay() { platform::engine().loadScene("gameplay"); }
