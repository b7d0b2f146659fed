// The front-end layer's list of behaviours; each one's content table opens its own .cpp.
#include "frontend/register.h"

#include "frontend/LoadSplash.h"
#include "frontend/MainMenu.h"
#include "frontend/controlsscreen.h"
#include "frontend/crosspromoz.h"
#include "frontend/displaysettings.h"
#include "frontend/feedback.h"
#include "frontend/gunselection.h"
#include "frontend/levelselection.h"
#include "frontend/settingscript.h"
#include "platform/content/registry.h"

void registerFrontendTypes(platform::Registry& r) {
    if (r.find("LoadSplash")) return;  // the app and tests may both ask
    LoadSplash::registerType(r);
    MainMenu::registerType(r);
    levelselection::registerType(r);
    gunselection::registerType(r);
    settingscript::registerType(r);
    feedback::registerType(r);
    crosspromoz::registerType(r);
    controlsscreen::registerType(r);
    displaysettings::registerType(r);
}
