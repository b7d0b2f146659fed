// The front end's menu behaviours, as the content names them.
#include "frontend/frontend_types.h"

#include "frontend/LoadSplash.h"
#include "frontend/MainMenu.h"
#include "frontend/levelselection.h"
#include "platform/content/registry.h"
#include "platform/ui/text.h"

// Binds three menu classes to the registry, giving each type, its data members and its callable
// methods the names that content uses for them. A field pairs a string with a pointer to a data
// member, an op pairs one with a pointer to a method. The compiler checks the pointers but not the
// strings, so a renamed member breaks the build here, while a changed string still compiles and
// content using the old name no longer matches it.
void registerFrontendTypes(platform::Registry& r) {
    r.add<LoadSplash>("LoadSplash")
        .field("consent", &LoadSplash::consent)
        .field("privacyUrl", &LoadSplash::privacyUrl)
        .op("MainMenu", &LoadSplash::MainMenu)
        .op("NextScene", &LoadSplash::NextScene)
        .op("PrivacyPolicy", &LoadSplash::PrivacyPolicy);
    // These pointers are taken outside the class, so each member listed has to stay accessible
    // from here. The string MainMenu is both this type's name and an operation of LoadSplash, so a
    // blanket replace would change two separate bindings.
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
    // This type's name is also the name of a MainMenu field; the two are separate bindings, and
    // renaming one leaves the other as it is.
    r.add<levelselection>("levelselection")
        .field("levels", &levelselection::levels)
        .field("selectedlevel", &levelselection::selectedlevel)
        .field("buttonSound", &levelselection::buttonSound)
        .field("lvlselection", &levelselection::lvlselection)
        .field("seasonselection", &levelselection::seasonselection)
        .field("modes", &levelselection::modes)
        .field("modelocks", &levelselection::modelocks)
        .op("selected_level", &levelselection::selected_level)
        .op("modeselected", &levelselection::modeselected)
        .op("afterseason", &levelselection::afterseason)
        .op("ModeChecker", &levelselection::ModeChecker);
}
