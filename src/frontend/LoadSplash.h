// LoadSplash: the splash scene's controller. Switches the debug log off for good, keeps the
// consent panel up until the player continues (first launch, or until they ever do), then
// shows the splash for 4 s and loads the main menu (build position 1).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class LoadSplash : public platform::Component {
public:
    static constexpr double kSplashSeconds = 4.0;  // splash after the panel is gone
    static constexpr int kMenuBuildIndex = 1;

    platform::ObjectRef consent;  // consent panel; its continue calls MainMenu, its link PrivacyPolicy
    std::string privacyUrl = "https://ironshift.example.com/privacy";  // setting; http/https only

    // The consent panel's continue (and the start when consent was given): saves the consent,
    // hides the panel and schedules the menu.
    void MainMenu();
    // Loads the main menu by build position.
    void NextScene();
    // Opens the privacy page at once, network or not.
    void PrivacyPolicy();

    void onStart() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
