// The advert-loading panel: its real-time bar, the delayed request and its cancelling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/type_registry.h"
#include "frontend/MainMenu.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "playcontrol/panelDelay.h"
#include "support/engine_fixture.h"

namespace {

using json = nlohmann::json;
using Calls = std::vector<std::string>;

// With steps this long, the half-second request mark falls between whole frames the tests can
// count: 0.4 s is before it and 0.7 s is past it.
constexpr double kFrame = 0.1;  // real seconds per test frame

std::string pacingScene(float timeDelay, bool withBar = true) {
    // The bar starts at 0.7, neither empty nor full, so a reset to 0 on opening shows up, and so
    // does a bar that was left alone.
    json bar = {{"name", "Bar"}, {"id", "Bar"}, {"components", json::array({{{"type", "Image"}, {"fillAmount", 0.7}}})}};
    json panel = {{"name", "AdsLoading"},
                  {"id", "AdsLoading"},
                  {"active", false},
                  {"children", json::array({bar})},
                  {"components", json::array({{{"type", "panelDelay"},
                                               {"canvas", "#Ui"},
                                               {"Bar", withBar ? json("#Bar") : json(nullptr)},
                                               {"TimeDelay", timeDelay}}})}};
    json ui = {{"name", "Ui"},
               {"id", "Ui"},
               {"components", json::array({{{"type", "Canvas"}, {"renderMode", "camera"}}})},
               {"children", json::array({panel})}};
    return json{{"objects", json::array({ui})}}.dump();
}

// Each test loads the scene with the panel closed, opens it through setActive and then advances in
// 0.1 s frames. Results are read from the bar's fill, the canvas mode, the panel's own active flag
// and the calls recorded in ads.
class AdsLoadingPanel : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        app::registerAllTypes();
        // The flag is static and outlives a test, so it is cleared before and after each one.
        // Otherwise the quit-confirmation case could change which advert a later test sees.
        MainMenu::CheckExitPanel = false;
    }
    void TearDown() override {
        MainMenu::CheckExitPanel = false;
        EngineFixture::TearDown();
    }
    void open(float timeDelay, bool withBar = true) {
        load(pacingScene(timeDelay, withBar));
        // One frame runs while the panel is still inactive, so the later setActive(true) is a real
        // opening.
        step();
    }
    platform::SceneObject& panel() { return *obj("/Ui/AdsLoading"); }
    panelDelay& pacing() { return *panel().getComponent<panelDelay>(); }
    float fill() { return obj("/Ui/AdsLoading/Bar")->getComponent<platform::UiImage>()->fillAmount; }
    platform::CanvasMode mode() { return obj("/Ui")->getComponent<platform::Canvas>()->renderMode; }
    void frames(int n) { step(n, kFrame); }
};

TEST_F(AdsLoadingPanel, BarFillsInRealTimeOnAFrozenGameAndTheAdvertFollowsHalfASecondIn) {
    open(2.0f);
    // At time scale 0 the scaled clock stands still, so progress from here on can only come from
    // real time.
    engine->setTimeScale(0.0);
    panel().setActive(true);
    // No frame has run since setActive, so the canvas switch, the cleared flag and the emptied bar
    // must all happen during the activation itself.
    EXPECT_EQ(mode(), platform::CanvasMode::Overlay);
    EXPECT_FALSE(pacing().check);
    EXPECT_FLOAT_EQ(fill(), 0.0f);

    // Four frames are 0.4 s, and 0.4 / 2.0 gives a fill of 0.2, still short of the request.
    frames(4);
    EXPECT_NEAR(fill(), 0.2f, 1e-4);
    EXPECT_TRUE(ads.calls().empty());
    frames(3);
    EXPECT_EQ(ads.calls(), Calls{"showInterstitial"});
    EXPECT_TRUE(panel().activeSelf());

    // That makes 19 frames, or 1.9 / 2.0 = 0.95. The twentieth fills the bar and closes the panel.
    frames(12);
    EXPECT_NEAR(fill(), 0.95f, 1e-4);
    EXPECT_TRUE(panel().activeSelf());
    frames(1);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(pacing().check);
    EXPECT_EQ(mode(), platform::CanvasMode::Camera);
    frames(10);
    EXPECT_EQ(ads.calls(), Calls{"showInterstitial"});  // one request per opening
}

TEST_F(AdsLoadingPanel, ClosingWithinHalfASecondCancelsTheRequest) {
    open(3.0f);
    panel().setActive(true);
    frames(3);
    panel().setActive(false);
    // An outside close must restore the camera mode too, again without waiting for a frame.
    EXPECT_EQ(mode(), platform::CanvasMode::Camera);
    // Two more seconds run well past the half-second mark, so a request that was only postponed
    // would show up here.
    frames(20);
    EXPECT_TRUE(ads.calls().empty());
}

TEST_F(AdsLoadingPanel, ClosingAfterTheRequestKeepsIt) {
    open(3.0f);
    panel().setActive(true);
    // At 0.8 s the request has gone out, but the bar is only about 0.27 full, so the close below
    // is the test's and not the panel's.
    frames(8);
    panel().setActive(false);
    frames(5);
    EXPECT_EQ(ads.calls(), Calls{"showInterstitial"});
}

TEST_F(AdsLoadingPanel, TheQuitConfirmationUsesTheSecondSource) {
    struct Case {
        bool exitPanel;
        const char* call;
    };
    for (const Case c : {Case{true, "showInterstitial2"}, Case{false, "showInterstitial"}}) {
        SCOPED_TRACE(c.call);
        makeEngine();
        // The recorder is emptied for each case, because the check compares the whole call list
        // and the first case's call would otherwise still be in it.
        ads = platform::RecordingAdService();
        open(2.0f);
        MainMenu::CheckExitPanel = c.exitPanel;
        panel().setActive(true);
        frames(8);
        EXPECT_EQ(ads.calls(), Calls{c.call});
    }
}

TEST_F(AdsLoadingPanel, AShortPanelClosesBeforeItsRequest) {
    open(0.3f);
    panel().setActive(true);
    frames(4);  // 0.4 s: full (three steps of a third can land a hair short)
    EXPECT_FALSE(panel().activeSelf());
    // These frames carry the clock to 1.4 s, past the mark at which a panel still open would have
    // asked for its advert.
    frames(10);
    EXPECT_TRUE(ads.calls().empty());
}

TEST_F(AdsLoadingPanel, NoFillTimeClosesOnTheFirstFrameWithoutAnAdvert) {
    // Dividing elapsed time by these delays would give no usable fill: zero has no quotient, and
    // 0.1 / -1.0 is -0.1. The panel has to treat both as already full.
    for (const float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(delay);
        open(delay);
        panel().setActive(true);
        frames(1);
        EXPECT_FALSE(panel().activeSelf());
        EXPECT_TRUE(pacing().check);
        EXPECT_FLOAT_EQ(fill(), 1.0f);
        EXPECT_EQ(mode(), platform::CanvasMode::Camera);
        frames(10);
        EXPECT_TRUE(ads.calls().empty());
    }
}

TEST_F(AdsLoadingPanel, ReopeningRestartsTheBarAndMakesANewRequest) {
    open(1.0f);
    panel().setActive(true);
    // 1.2 s covers the request and the close at 1.0 s. The asserts that follow stop the test if
    // the panel is still open, since activating it again would then not be a reopening.
    frames(12);
    ASSERT_FALSE(panel().activeSelf());
    ASSERT_EQ(ads.calls().size(), 1u);
    panel().setActive(true);
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    EXPECT_FALSE(pacing().check);
    frames(7);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ads.calls(), (Calls{"showInterstitial", "showInterstitial"}));
}

TEST_F(AdsLoadingPanel, APanelWithoutABarStillCountsAndCloses) {
    open(1.0f, false);
    panel().setActive(true);
    frames(9);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(ads.calls(), Calls{"showInterstitial"});
    // Two frames rather than one, 1.1 s in total, leave room for rounding in the summed steps.
    frames(2);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_NEAR(obj("/Ui/AdsLoading/Bar")->getComponent<platform::UiImage>()->fillAmount, 0.7f, 1e-6);  // not its bar
}

TEST_F(AdsLoadingPanel, NoAdvertisingServiceMeansNoRequest) {
    // The engine is rebuilt by hand with a service set in which no advertising service is filled
    // in. The panel must still count, pass the request mark and close.
    engine.reset();
    platform::EngineServices s;
    s.store = &store;
    s.analytics = &analytics;
    s.network = &network;
    s.url = &urls;
    s.app = &app;
    engine = std::make_unique<platform::Engine>(content, s);
    open(1.0f);
    panel().setActive(true);
    frames(12);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(ads.calls().empty());
}

}  // namespace
