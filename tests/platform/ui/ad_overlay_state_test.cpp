// The adverts' checkpoint: what is on screen, which title comes next and a press begun on an
// advert come back in a fresh overlay, so a recording started mid-run sees the same adverts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/input_system.h"
#include "platform/ui/ad_overlay.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "ui_fixture.h"

namespace {

using platform::AdOverlay;
using platform::BannerPosition;
using platform::HouseTitle;

// Saves the advert overlay's state from one engine and restores it into another, then checks that
// the player would see no difference. Adverts builds the engine, input and overlay around its own
// advert service, and the tests drive that service directly, stepping the engine so that the
// overlay follows. One test takes a full checkpoint through to the end of a press; the
// parameterised one spoils a checkpoint and expects a refusal that leaves everything as it was.
std::vector<HouseTitle> threeTitles() {
    return {{"Harbour Run", "Outrun the tide", "", {}, {}, "https://ironshift.example/harbour"},
            {"Night Courier", "Deliver by sunrise", "", {}, {}, "https://ironshift.example/courier"},
            {"Ridgeline Rally", "No guard rails", "", {}, {}, "https://ironshift.example/rally"}};
}

// One engine with the house adverts, input and the overlay over the fixture's services.
struct Adverts {
    // The network answer is fixed, so the result doesn't depend on the machine running the test.
    platform::HouseAdService house{[] { return platform::Reachability::LocalNetwork; }};
    // Both pointers refer to systems the engine owns. They are valid until that engine is
    // replaced, which includes another Adverts calling build() on the same engine variable.
    platform::InputSystem* input = nullptr;
    AdOverlay* overlay = nullptr;

    void build(std::unique_ptr<platform::Engine>& engine, platform::ContentLibrary& content, platform::EngineServices s) {
        s.ads = &house;
        // The old engine is destroyed first. Assigning straight away would construct the new one
        // while the old one was still alive.
        engine.reset();
        engine = std::make_unique<platform::Engine>(content, s);
        input = &engine->addSystem(std::make_unique<platform::InputSystem>(false));
        overlay = &engine->addSystem(std::make_unique<AdOverlay>(&house, input, nullptr));
        overlay->setScreenSize({1280, 720});
        overlay->setPromotion(threeTitles());
    }
};

class AdState : public testsupport::EngineFixture {
protected:
    platform::EngineServices services() {
        platform::EngineServices s;
        s.store = &store;
        s.analytics = &analytics;
        s.network = &network;
        s.url = &urls;
        s.app = &app;
        return s;
    }
    void SetUp() override { uitest::registerTypes(); }
};

TEST_F(AdState, WhatIsShownAndWhatComesNextComeBack) {
    Adverts a;
    a.build(engine, content, services());
    load(R"({"objects":[{"name":"World"}]})");
    // Two interstitials seen, the second still open, the banners up, a press begun on the panel.
    a.house.showInterstitial();
    // Gives the overlay a frame with the first advert open before it is closed.
    step();
    a.house.closeInterstitial();
    step();
    a.house.showInterstitial2();
    a.house.showSmallBanner(BannerPosition::Top);
    a.house.showLargeBanner(BannerPosition::BottomRight);
    step();
    // Only the Down is sent, so the press is still in progress when the state is saved.
    a.input->queuePointer(2, platform::PointerSample::Kind::Down, a.overlay->view().interstitial->action.center());
    step();
    nlohmann::json saved = nlohmann::json::object();
    a.overlay->saveState(saved);
    ASSERT_TRUE(a.overlay->view().interstitialTitle);
    const HouseTitle shown = *a.overlay->view().interstitialTitle;  // the first overlay goes with its engine

    Adverts b;
    // From here a.overlay and a.input point into a destroyed engine; only copies taken earlier may
    // be used.
    b.build(engine, content, services());
    load(R"({"objects":[{"name":"World"}]})");
    std::string error;
    // The state goes through text and back, as a stored checkpoint would, so nothing may depend on
    // the original JSON object.
    ASSERT_TRUE(b.overlay->restoreState(nlohmann::json::parse(saved.dump()), &error)) << error;
    EXPECT_TRUE(b.house.interstitialOpen());
    EXPECT_EQ(b.house.interstitialSource(), platform::InterstitialSource::Second);
    EXPECT_TRUE(b.house.smallBanner().visible);
    EXPECT_EQ(b.house.largeBanner().position, BannerPosition::BottomRight);
    const AdOverlay::View after = b.overlay->view();
    ASSERT_TRUE(after.interstitialTitle);
    EXPECT_EQ(after.interstitialTitle->name, shown.name) << "the same title is up";
    // The press begun before the checkpoint ends on the action: the title's link opens.
    b.input->queuePointer(2, platform::PointerSample::Kind::Up, after.interstitial->action.center());
    step();
    // The new input system saw only the Up for pointer 2. The link can open only because the Down
    // came back with the restored state.
    ASSERT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(urls.opened()[0], shown.url);
    EXPECT_FALSE(b.house.interstitialOpen());
}

struct BadAdState {
    const char* label;
    std::function<void(nlohmann::json&)> breakIt;
    const char* mention;
};

// Joins the engine fixture to the parameter, so each broken state runs against a fresh engine.
class AdBadState : public AdState, public ::testing::WithParamInterface<BadAdState> {};

TEST_P(AdBadState, IsRefusedAndChangesNothing) {
    Adverts a;
    a.build(engine, content, services());
    load(R"({"objects":[{"name":"World"}]})");
    a.house.showSmallBanner(BannerPosition::Top);
    step();
    nlohmann::json saved = nlohmann::json::object();
    a.overlay->saveState(saved);
    GetParam().breakIt(saved);
    // The saved state has this banner showing. Hiding it now means a restore that applied even
    // that part before refusing would bring it back, and the last check would catch it.
    a.house.hideSmallBanner();
    std::string error;
    EXPECT_FALSE(a.overlay->restoreState(saved, &error));
    EXPECT_NE(error.find(GetParam().mention), std::string::npos) << error;
    EXPECT_FALSE(a.house.smallBanner().visible);
}

// Each entry breaks one thing in a valid state and names a word the error must contain. In the
// last, the three titles have indexes 0 to 2, so title 3 is the first one out of range.
INSTANTIATE_TEST_SUITE_P(
    States, AdBadState,
    ::testing::Values(BadAdState{"missing", [](nlohmann::json& j) { j.erase("ads"); }, "missing"},
                      BadAdState{"opened negative", [](nlohmann::json& j) { j["ads"]["opened"] = -1; }, "opened"},
                      BadAdState{"banner position unknown", [](nlohmann::json& j) { j["ads"]["small"]["position"] = 42; }, "banners"},
                      BadAdState{"interstitial unknown", [](nlohmann::json& j) { j["ads"]["interstitial"] = 9; }, "interstitial"},
                      BadAdState{"capture of a title not listed",
                                 [](nlohmann::json& j) { j["ads"]["captures"] = {{{"pointer", 0}, {"target", 4}, {"title", 3}}}; }, "title"}),
    testsupport::NameFromLabel{});

}  // namespace
