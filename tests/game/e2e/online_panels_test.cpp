// The real gameplay scene with the network reachable and the house adverts on: pausing and
// losing open the advert-loading panel, which fills in real time, asks for an interstitial
// and closes, after which pointer presses reach the pause and failure panels' buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/type_registry.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ad_overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class OnlinePanels : public testsupport::EngineFixture {
protected:
    platform::HouseAdService house{[this] { return network.reachability(); }};
    platform::InputSystem* input = nullptr;
    platform::UISystem* ui = nullptr;

    void SetUp() override {
        app::registerAllTypes();
        // A player with level 1 open and chosen.
        store.setInt("unlockedlevels", 1);
        store.setInt("selectedlevel", 1);
        platform::EngineServices s;
        s.store = &store;
        s.analytics = &analytics;
        s.ads = &house;
        s.network = &network;  // reachable: LocalNetwork
        s.url = &urls;
        s.app = &app;
        engine = std::make_unique<platform::Engine>(content, s);
        input = &engine->addSystem(std::make_unique<platform::InputSystem>(false));
        ui = &engine->addSystem(std::make_unique<platform::UISystem>(input));
        auto& overlay = engine->addSystem(std::make_unique<platform::AdOverlay>(&house, input, ui));
        std::string error;
        ASSERT_TRUE(overlay.loadPromotion(testsupport::contentDir() + "/promotion.json", &error)) << error;
        engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        ui->setScreenSize({1280, 720});
        overlay.setScreenSize({1280, 720});
        ASSERT_TRUE(engine->startWith("gameplay", &error)) << error;
        step(30, kFrame);
    }

    bool shown(const std::string& path) {
        platform::SceneObject* o = obj(path);
        return o && o->activeInHierarchy();
    }
    float adsFill() { return obj("/UI/AdsLoadingPanel/Progress/Fill")->getComponent<platform::UiImage>()->fillAmount; }
    int events(const std::string& name) {
        return static_cast<int>(std::count(analytics.events().begin(), analytics.events().end(), name));
    }

    // A mouse press and release at the middle of a button, through hit testing.
    void tap(const std::string& path) {
        ui->layout(engine->scene());
        const platform::SceneObject* target = obj(path);
        ASSERT_NE(target, nullptr) << path;
        glm::vec2 at{-1.0f};
        for (const platform::UiNode& n : ui->nodes())
            if (n.object.get() == target) at = n.rect.center();
        ASSERT_GE(at.x, 0.0f) << path << " is not laid out";
        input->queuePointer(0, platform::PointerSample::Kind::Down, at);
        step(1, kFrame);
        input->queuePointer(0, platform::PointerSample::Kind::Up, at);
        step(1, kFrame);
    }

    // The advert-loading panel over an open play-state panel: it fills in real time on a
    // frozen or running game, asks for one interstitial half a second in and closes when
    // full; the player then closes the interstitial.
    void expectAdvertPanelRunsItsCourse() {
        ASSERT_TRUE(shown("/UI/AdsLoadingPanel")) << "the network is reachable: the advert panel opens";
        step(15, kFrame);  // 0.25 s
        EXPECT_GT(adsFill(), 0.05f) << "the bar fills";
        EXPECT_TRUE(shown("/UI/AdsLoadingPanel"));
        EXPECT_FALSE(house.interstitialOpen()) << "not before half a second";
        step(30, kFrame);  // 0.75 s
        EXPECT_TRUE(house.interstitialOpen()) << "the interstitial is asked for";
        step(90, kFrame);  // 2.25 s
        EXPECT_FALSE(shown("/UI/AdsLoadingPanel")) << "the panel closes when its bar is full";
        house.closeInterstitial();
        step(2, kFrame);
    }
};

TEST_F(OnlinePanels, PauseResumeAndLoseWithTheAdvertPanelClosingAndButtonsTakingPresses) {
    ASSERT_TRUE(shown("/UI/MissionPanel"));
    tap("/UI/MissionPanel/Start");
    ASSERT_FALSE(shown("/UI/MissionPanel")) << "the briefing's Start takes a press";
    EXPECT_FALSE(shown("/UI/AdsLoadingPanel"));

    tap("/UI/HUD/PauseButton");
    ASSERT_TRUE(shown("/UI/PausePanel"));
    EXPECT_EQ(engine->time().timeScale(), 0.0);
    expectAdvertPanelRunsItsCourse();
    tap("/UI/PausePanel/Resume");
    EXPECT_FALSE(shown("/UI/PausePanel")) << "Resume takes a press once the advert panel has closed";
    EXPECT_EQ(engine->time().timeScale(), 1.0);

    // Level 1 gives 130 s; standing still runs the clock out.
    for (int i = 0; i < 140 * 20 && !shown("/UI/FailPanel"); ++i) step(1, 0.05);
    ASSERT_TRUE(shown("/UI/FailPanel"));
    expectAdvertPanelRunsItsCourse();
    EXPECT_EQ(events("GP_Show_M_0_L_1"), 1);
    tap("/UI/FailPanel/Restart");
    step(30, kFrame);
    EXPECT_EQ(events("GP_Show_M_0_L_1"), 2) << "Restart takes a press and plays level 1 again";
}

}  // namespace
