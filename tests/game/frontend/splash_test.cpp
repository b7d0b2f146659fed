// The splash: consent until the player continues, the 4 s splash, the menu by build position,
// the privacy link, and the debug log switched off for good.
//
// Switching the debug log off lasts for the whole process, so every case runs in a child
// process of its own and reports through its exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/type_registry.h"
#include "frontend/LoadSplash.h"
#include "platform/services/log.h"
#include "platform/ui/button.h"
#include "progress/savedkeys.h"
#include "support/engine_fixture.h"

namespace {

using json = nlohmann::json;

json splashScene(const std::string& privacyUrl = "https://ironshift.example.com/privacy") {
    auto button = [](const std::string& name, const std::string& op) {
        return json{{"name", name},
                    {"id", name},
                    {"components", json::array({{{"type", "Button"}, {"onClick", json::array({{{"target", "#Splash"}, {"op", op}}})}}})}};
    };
    json consent = {{"name", "Consent"}, {"id", "Consent"}, {"children", json::array({button("Continue", "MainMenu"), button("PrivacyLink", "PrivacyPolicy")})}};
    json splash = {{"name", "Splash"},
                   {"id", "Splash"},
                   {"components", json::array({{{"type", "LoadSplash"}, {"consent", "#Consent"}, {"privacyUrl", privacyUrl}}})}};
    return json{{"objects", json::array({splash, consent})}};
}

class Splash : public testsupport::EngineFixture {
protected:
    std::filesystem::path scenesDir = std::filesystem::temp_directory_path() / ("ironshift-splash-" + std::to_string(::getpid()));

    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        app::registerAllTypes();
        std::filesystem::create_directories(scenesDir);
        std::ofstream(scenesDir / "mainmenu.json") << R"({"objects":[{"name":"Menu"}]})";
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(scenesDir);
    }

    // A new start of the game over the same saved store: the splash opens and starts.
    void launch(const std::string& privacyUrl = "https://ironshift.example.com/privacy") {
        makeEngine();
        engine->setBuildList({{"splash", (scenesDir / "splash.json").string()},
                              {"mainmenu", (scenesDir / "mainmenu.json").string()}});
        load(splashScene(privacyUrl).dump(), "splash");
        step(1);
    }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds * 10 + 0.5), 0.1); }
    bool panelUp() { return engine->scene().name() == "splash" && obj("Consent")->activeSelf(); }
    void press(const std::string& path) { ASSERT_TRUE(obj(path)->getComponent<platform::Button>()->press()); }
    int consentKey() { return store.getInt(savedkeys::Consent, 0); }

    // Launches the splash in a child process and runs body there (never in this process: the
    // splash switches the debug log off for good); the checks made there decide its exit code.
    void inChild(const std::function<void()>& body) {
        EXPECT_EXIT(
            {
                ::dup2(STDERR_FILENO, STDOUT_FILENO);  // the child's check messages show in the report
                launch();
                body();
                std::exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
};

TEST_F(Splash, ClosingTheGameAtTheConsentPanelAsksAgainNextLaunch) {
    inChild([&] {
        EXPECT_TRUE(panelUp());
        stepSeconds(10.0);
        EXPECT_TRUE(panelUp()) << "the menu never loads while the panel is up";
        EXPECT_NE(consentKey(), 1) << "consent is given by continuing, not by seeing the panel";
        launch();  // the player closed the game and starts it again
        EXPECT_TRUE(panelUp());
        EXPECT_NE(consentKey(), 1);
    });
}

TEST_F(Splash, ContinueSavesConsentThenTheMenuLoadsFourSecondsLaterAndThePanelNeverShowsAgain) {
    inChild([&] {
        press("Consent/Continue");
        EXPECT_EQ(consentKey(), 1);
        EXPECT_FALSE(obj("Consent")->activeSelf());
        stepSeconds(3.9);
        EXPECT_EQ(engine->scene().name(), "splash");
        stepSeconds(0.2);
        EXPECT_EQ(engine->scene().name(), "mainmenu");
        EXPECT_NE(obj("Menu"), nullptr);
        for (int again = 0; again < 2; ++again) {
            launch();
            EXPECT_FALSE(obj("Consent")->activeSelf()) << "launch " << again;
            EXPECT_EQ(consentKey(), 1);
            stepSeconds(3.9);
            EXPECT_EQ(engine->scene().name(), "splash");
            stepSeconds(0.2);
            EXPECT_EQ(engine->scene().name(), "mainmenu");
        }
    });
}

// Only 1 means consent: anything else keeps the panel up, and the key as it was until continue.
TEST_F(Splash, OnlyASavedOneSkipsThePanel) {
    inChild([&] {
        for (int saved : {0, 2, -1, 7}) {
            store.setInt(savedkeys::Consent, saved);
            launch();
            EXPECT_TRUE(panelUp()) << saved;
            EXPECT_EQ(consentKey(), saved);
        }
        press("Consent/Continue");
        EXPECT_EQ(consentKey(), 1);
    });
}

TEST_F(Splash, TheSplashStartsTheGameClock) {
    inChild([&] {
        engine->setTimeScale(0.0);
        load(splashScene().dump(), "splash");
        step(1);
        EXPECT_DOUBLE_EQ(engine->time().timeScale(), 1.0);
    });
}

TEST_F(Splash, AfterTheSplashTheDebugLogStaysOffInEveryScene) {
    inChild([&] {
        int seen = 0;
        platform::DebugLog::setEcho(false);
        platform::DebugLog::setObserver([&](std::string_view) { ++seen; });
        EXPECT_FALSE(platform::DebugLog::enabled());
        platform::DebugLog::line("Don't have enough money!!!");
        press("Consent/Continue");
        stepSeconds(4.5);
        EXPECT_EQ(engine->scene().name(), "mainmenu");
        platform::DebugLog::line("Review Given!!!");
        EXPECT_EQ(seen, 0);
    });
}

TEST_F(Splash, PrivacyLinkOpensWithoutNetworkAndOnlyAsAWebLink) {
    inChild([&] {
        const struct {
            const char* url;
            bool opened;
        } cases[] = {{"https://ironshift.example.com/privacy", true},
                     {"http://ironshift.example.com/privacy", true},
                     {"file:///etc/passwd", false},
                     {"ironshift.example.com/privacy", false},
                     {"https://example.com/privacy\nrm -rf ~", false}};
        network.set(platform::Reachability::None);
        for (const auto& c : cases) {
            const std::size_t opened = urls.opened().size();
            const std::size_t refused = urls.refused().size();
            launch(c.url);
            press("Consent/PrivacyLink");
            EXPECT_EQ(urls.opened().size() - opened, c.opened ? 1u : 0u) << c.url;
            EXPECT_EQ(urls.refused().size() - refused, c.opened ? 0u : 1u) << c.url;
            if (c.opened) {
                EXPECT_EQ(urls.opened().back(), c.url);
            }
            EXPECT_TRUE(panelUp()) << "the link leaves the panel up";
        }
    });
}

}  // namespace
