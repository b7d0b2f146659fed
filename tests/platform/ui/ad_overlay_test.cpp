// AdOverlay: banner and interstitial layout, what is drawn and hit, closing, links, promotion content.
#include <gtest/gtest.h>

#include <imgui/imgui.h>  // the tests are not given the imgui include folder

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/render/render_types.h"
#include "platform/services/url.h"
#include "platform/ui/ad_overlay.h"
#include "support/case_names.h"
#include "imgui_frame.h"
#include "ui_fixture.h"

namespace {

using platform::AdOverlay;
using platform::BannerPosition;
using platform::HouseTitle;
using platform::Rect;

// Drives a whole engine with the advert overlay above a scene of buttons, then checks what is
// shown, who gets each press and which links open. The advert service holds what was asked for,
// the overlay turns that into rectangles and titles, and the UI below must get just the input the
// overlay leaves it. Tests queue input frame by frame and read back the probe's coins, the opened
// links and the service's state. A fixture's build() has to run first, since the overlay, UI and
// input pointers are null until then. Banner arithmetic and promotion parsing are tested without
// an engine.
std::vector<HouseTitle> twoTitles() {
    return {
        {"Harbour Run", "Outrun the tide", "Vans and cranes.", {0.1f, 0.4f, 0.5f, 1}, {0.9f, 0.7f, 0.3f, 1},
         "https://ironshift.example/harbour"},
        {"Night Courier", "Deliver by sunrise", "A bike and a bag.", {0.2f, 0.2f, 0.4f, 1}, {0.4f, 0.9f, 0.9f, 1},
         "https://ironshift.example/courier"},
    };
}

// A button filling the middle of the screen (it sits under every advert), one with the
// Escape hotkey and one with "p"; each adds a different number of coins to the probe.
const char* kUnder = R"({"objects":[
  {"name":"Manager","id":"probe","components":[{"type":"UiProbe"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Big","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-40,-40]},
       {"type":"Image"},{"type":"Button","onClick":[{"target":"#probe","op":"AddCoins","arg":1}]}]},
    {"name":"Back","components":[{"type":"RectTransform","sizeDelta":[10,10],"anchoredPosition":[-600,-300]},
       {"type":"Button","hotkey":"escape","padButton":"b","onClick":[{"target":"#probe","op":"AddCoins","arg":2}]}]},
    {"name":"Pause","components":[{"type":"RectTransform","sizeDelta":[10,10],"anchoredPosition":[600,-300]},
       {"type":"Button","hotkey":"p","onClick":[{"target":"#probe","op":"AddCoins","arg":3}]}]}
  ]}]})";

// An engine with the house adverts, the input and UI systems and the overlay.
class AdFixture : public testsupport::EngineFixture {
protected:
    // The lambda reads the fixture's network at each call, so a test can go offline after build()
    // and the service sees it. The service is not remade by build(); what a test asked of it
    // stays.
    platform::HouseAdService house{[this] { return network.reachability(); }};
    // These three are borrowed from the engine, which owns its systems. A second build() destroys
    // the old engine and points them at the new one's systems.
    platform::InputSystem* input = nullptr;
    platform::UISystem* ui = nullptr;
    AdOverlay* overlay = nullptr;

    // The scene names UiProbe, so the test types are registered before a build() loads it.
    void SetUp() override { uitest::registerTypes(); }

    // withAds false: no advert service at all (--no-ads). overlayFirst: the overlay's frame
    // hook runs before the UI's (the app adds it after; both orders must hold).
    void build(bool withAds = true, bool overlayFirst = false) {
        // The old engine goes before the new one is made, so two never share the store, network
        // and advert service.
        engine.reset();
        platform::EngineServices s;
        s.store = &store;
        s.analytics = &analytics;
        // Without adverts both the engine's services and the overlay's own pointer are null, so
        // the overlay has no other way to the service.
        s.ads = withAds ? &house : nullptr;
        s.network = &network;
        s.url = &urls;
        s.app = &app;
        engine = std::make_unique<platform::Engine>(content, s);
        input = &engine->addSystem(std::make_unique<platform::InputSystem>(false));
        platform::HouseAdService* ads = withAds ? &house : nullptr;
        // Systems are added in the order under test. The overlay needs a UI pointer at
        // construction, and in this order the UI does not exist yet, so it is given null.
        if (overlayFirst) {
            // Its frame hook runs before the UI's; the UI is covered by hand, as the constructor would.
            auto o = std::make_unique<AdOverlay>(ads, input, nullptr);
            overlay = o.get();
            engine->addSystem(std::move(o));
            ui = &engine->addSystem(std::make_unique<platform::UISystem>(input));
            // Two questions the UI can ask: whether the overlay takes a given point, and whether
            // it holds the whole screen. Both go through the fixture's overlay pointer, so that
            // must be set before the UI calls them.
            ui->setCover({[this](glm::vec2 p) { return overlay->takesPointer(p); }, [this] { return overlay->modal(); }});
            // Set by hand because this overlay was given no UI; in the other order only the UI is
            // told the size.
            overlay->setScreenSize({1280, 720});
        } else {
            ui = &engine->addSystem(std::make_unique<platform::UISystem>(input));
            overlay = &engine->addSystem(std::make_unique<AdOverlay>(ads, input, ui));
        }
        ui->setScreenSize({1280, 720});
        overlay->setPromotion(twoTitles());
        load(kUnder);
        // One frame runs before the test body, so the scene is up before the first queued input.
        step();
    }

    // One entry per button press, in order: 1 for Big, 2 for Back, 3 for Pause. An empty list
    // means nothing reached the UI. The reference is to the live probe, so it changes with later
    // presses.
    const std::vector<int>& coins() { return obj("Manager")->getComponent<uitest::Probe>()->ints; }

    // Press and release at one point; takes two frames, which also count towards banner rotation.
    void tap(glm::vec2 p) { press(p, p); }
    // Down at one point, up at another, over two frames.
    void press(glm::vec2 down, glm::vec2 up) {
        input->queuePointer(0, platform::PointerSample::Kind::Down, down);
        // The frame in between makes the systems see the press and the release apart, as a slide
        // from one point to another needs.
        step();
        input->queuePointer(0, platform::PointerSample::Kind::Up, up);
        step();
    }
    // Held for one frame and released in the next, so two calls in a row are two separate presses.
    void key(const char* name) {
        input->queueKey(name, true);
        step();
        input->queueKey(name, false);
        step();
    }
    // The gamepad's counterpart of key(), with the same two frames.
    void pad(const char* name) {
        input->queuePadButton(name, true);
        step();
        input->queuePadButton(name, false);
        step();
    }
    // Dereferences the interstitial's layout, so call it only while one is showing, and read it
    // before a press that may close it.
    glm::vec2 closeButton() { return overlay->view().interstitial->close.center(); }
};


// ---- layout ----

struct BannerCase {
    const char* label;
    // In reference pixels of a 1280 x 720 screen; the expected rectangle is in pixels of the
    // screen given.
    glm::vec2 size;
    BannerPosition position;
    glm::vec2 screen;
    Rect expected;
};

class BannerLayout : public ::testing::TestWithParam<BannerCase> {};

// The scale is the smaller of width/1280 and height/720, as the cases show. At 1920 x 1080 it is
// 1.5, so a 320 x 50 banner becomes 480 x 75, centred at x = (1920 - 480) / 2 = 720, and at the
// bottom its y is 1080 - 75 = 1005. At 1280 x 1024 the width gives 1 and the height about 1.42, so
// the banner stays 320 x 50.
TEST_P(BannerLayout, ScalesLikeTheUiAndSitsWhereAsked) {
    const BannerCase& c = GetParam();
    const Rect r = platform::bannerRect(c.size, c.position, c.screen);
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.label;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.label;
    EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.label;
    EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerLayout,
    ::testing::Values(
        BannerCase{"small, top centre, 720p", platform::kSmallBannerSize, BannerPosition::Top, {1280, 720}, {480, 0, 320, 50}},
        BannerCase{"small, top centre, 1080p", platform::kSmallBannerSize, BannerPosition::Top, {1920, 1080}, {720, 0, 480, 75}},
        BannerCase{"large, top left, 720p", platform::kLargeBannerSize, BannerPosition::TopLeft, {1280, 720}, {0, 0, 300, 250}},
        BannerCase{"large, top left, 1080p", platform::kLargeBannerSize, BannerPosition::TopLeft, {1920, 1080}, {0, 0, 450, 375}},
        BannerCase{"small, bottom centre, 1080p", platform::kSmallBannerSize, BannerPosition::Bottom, {1920, 1080}, {720, 1005, 480, 75}},
        BannerCase{"large, top right, 720p", platform::kLargeBannerSize, BannerPosition::TopRight, {1280, 720}, {980, 0, 300, 250}},
        BannerCase{"small on a tall screen keeps the width's scale", platform::kSmallBannerSize, BannerPosition::Top, {1280, 1024},
                   {480, 0, 320, 50}}),
    testsupport::NameFromLabel());

class AdOverlayLayout : public AdFixture {};

// No frame is stepped between the requests and the reads: view() answers from the service's state
// and the screen size as they are at that moment.
TEST_F(AdOverlayLayout, TheServiceStateIsDrawnAtTheBannerRectsForTheScreen) {
    build();
    house.showSmallBanner(BannerPosition::Top);
    house.showLargeBanner(BannerPosition::TopLeft);
    for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080)}) {
        overlay->setScreenSize(screen);
        const AdOverlay::View v = overlay->view();
        // Both must be present before they are dereferenced below.
        ASSERT_TRUE(v.smallBanner && v.largeBanner);
        EXPECT_EQ(*v.smallBanner, platform::bannerRect(platform::kSmallBannerSize, BannerPosition::Top, screen));
        EXPECT_EQ(*v.largeBanner, platform::bannerRect(platform::kLargeBannerSize, BannerPosition::TopLeft, screen));
        EXPECT_NE(v.smallTitle, v.largeTitle) << "two banners promote two titles";
    }
    // The interstitial fills the screen, with its close button inside it.
    house.showInterstitial();
    overlay->setScreenSize({1920, 1080});
    const platform::InterstitialLayout l = *overlay->view().interstitial;
    EXPECT_EQ(l.screen, (Rect{0, 0, 1920, 1080}));
    // The close button starts to the right of the card, so a press on it cannot also be a press on
    // the card.
    EXPECT_GT(l.close.x, l.card.right());
    EXPECT_LE(l.close.right(), 1920.0f);
    // The button is 56 reference pixels wide, so 84 at the 1.5 scale of 1080p.
    EXPECT_FLOAT_EQ(l.close.w, 56.0f * 1.5f);
}

// Titles are compared by address, so the promotion list must not be replaced between the reads.
TEST_F(AdOverlayLayout, BannersRotateThroughTheTitlesInRealTime) {
    build();
    overlay->rotateSeconds = 1.0;
    house.showSmallBanner(BannerPosition::Top);
    engine->setTimeScale(0.0);  // paused play does not stop the rotation
    const HouseTitle* first = overlay->view().smallTitle;
    // At sixty frames a second, 70 frames are about 1.17 s, past the first change at 1 s. The 60
    // after them end near 2.17 s, past the second, and two changes among two titles lead back to
    // the first. The ten extra frames keep both reads clear of the moment of change.
    step(70);
    const HouseTitle* second = overlay->view().smallTitle;
    step(60);
    EXPECT_NE(first, second);
    EXPECT_EQ(overlay->view().smallTitle, first) << "two titles: back to the first";
}

// ---- nothing when there is nothing to show ----

struct AbsentCase {
    // Each case takes away one of the three things an advert needs and leaves the other two, so
    // that one alone must be enough to show nothing.
    const char* label;
    bool withAds;
    platform::Reachability network;
    bool withTitles;
};

class NothingShown : public AdFixture, public ::testing::WithParamInterface<AbsentCase> {};

// All three adverts are asked for in every case, so an empty view comes from the overlay or the
// service holding back and not from a lack of requests.
TEST_P(NothingShown, NothingIsDrawnOrHitAndTheUiBelowStillWorks) {
    const AbsentCase& c = GetParam();
    build(c.withAds);
    // Changed after build(), so the overlay has to follow the network as it is now, not as it was
    // at start.
    network.set(c.network);
    if (!c.withTitles) overlay->setPromotion({});
    house.showSmallBanner(BannerPosition::Top);
    house.showLargeBanner(BannerPosition::TopLeft);
    house.showInterstitial();
    step();
    EXPECT_FALSE(overlay->view().smallBanner) << c.label;
    EXPECT_FALSE(overlay->view().largeBanner) << c.label;
    EXPECT_FALSE(overlay->view().interstitial) << c.label;
    EXPECT_FALSE(overlay->modal()) << c.label;
    // One point inside each place an advert would be: the small banner covers x 480 to 800 and y 0
    // to 50, the large one x 0 to 300 and y 0 to 250, and the last is the middle of the screen.
    for (const glm::vec2 p : {glm::vec2(640, 25), glm::vec2(100, 100), glm::vec2(640, 360)})
        EXPECT_FALSE(overlay->takesPointer(p)) << c.label;
    {
        // The braces end this ImGui frame before tap() steps the engine.
        uitest::ImGuiFrame frame({1280, 720});
        overlay->draw(*engine);
        EXPECT_EQ(frame.vertices(), 0) << c.label;
    }
    tap({640, 25});  // where the small banner would be
    // Big is stretched to the canvas less 40 each way, so it spans y 20 to 700 and the point at y
    // 25 is on it. A coin here shows that the banner's place is left to the UI.
    EXPECT_EQ(coins(), std::vector<int>{1}) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingShown,
                         ::testing::Values(AbsentCase{"offline", true, platform::Reachability::None, true},
                                           AbsentCase{"no advert service", false, platform::Reachability::LocalNetwork, true},
                                           AbsentCase{"no titles to promote", true, platform::Reachability::LocalNetwork, false}),
                         testsupport::NameFromLabel());

TEST_F(AdOverlayLayout, ShownAdvertsPutShapesInTheDrawList) {
    build();
    house.showSmallBanner(BannerPosition::Top);
    uitest::ImGuiFrame frame({1280, 720});
    overlay->draw(*engine);
    // The baseline for the comparison below, read while only the banner is showing.
    const int banner = frame.vertices();
    EXPECT_GT(banner, 0);
    house.showInterstitial();
    overlay->draw(*engine);
    // Both draws go into the same frame, so the count adds up. Drawing the banner alone a second
    // time would give exactly twice the first count; anything beyond that comes from the
    // interstitial.
    EXPECT_GT(frame.vertices(), 2 * banner) << "the interstitial adds its panel, card, icon and text";
}

// ---- the interstitial takes the screen ----

class InterstitialInput : public AdFixture, public ::testing::WithParamInterface<bool> {};

// The parameter is overlayFirst. Whichever system runs its frame first, the UI must not act on
// input the interstitial takes, including the press that removes it.
TEST_P(InterstitialInput, SwallowsPressesAndHotkeysMeantForTheUiBelow) {
    build(true, GetParam());
    house.showInterstitial();
    step();
    tap({640, 360});  // on the card, over the big button
    tap({60, 650});   // on the bare panel, over the big button
    key("p");
    EXPECT_TRUE(coins().empty());
    // Presses on the card and the panel are swallowed but do not close the advert.
    EXPECT_TRUE(house.interstitialOpen());

    tap(closeButton());
    EXPECT_FALSE(house.interstitialOpen());
    // Big also lies under the close button. By the end of this press the interstitial is gone, so
    // the UI must not take the release as a click of its own.
    EXPECT_TRUE(coins().empty()) << "the press that closed it is not the button's";
    tap({640, 360});
    key("p");
    // Input is handed back at once: the same tap and key that did nothing before now give Big's 1
    // and Pause's 3.
    EXPECT_EQ(coins(), (std::vector<int>{1, 3}));
}

// Back listens for both Escape and pad B, so a close that leaked through to the UI would show up
// as a 2 among the coins.
TEST_P(InterstitialInput, EscapeAndPadBCloseItWithoutPressingTheBackButton) {
    build(true, GetParam());
    for (const char* how : {"escape", "pad b"}) {
        // Asked for again on each pass, so the second way of closing also shows that an
        // interstitial can open after an earlier one was closed.
        house.showInterstitial();
        step();
        if (std::string(how) == "escape") key("escape");
        else pad("b");
        EXPECT_FALSE(house.interstitialOpen()) << how;
    }
    EXPECT_TRUE(coins().empty());
    key("escape");  // with nothing open, Escape is the game's again
    EXPECT_EQ(coins(), std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(Orders, InterstitialInput, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OverlayFirst" : "UiFirst"; });

// The two flags say where the pointer goes down and where it comes up. Only down and up both on
// the button closes the advert.
struct CloseCase {
    const char* label;
    bool downOnClose;
    bool upOnClose;
    bool staysOpen;
};

class CloseButton : public AdFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseButton, ClosesWhenPressedAndReleasedOnIt) {
    const CloseCase& c = GetParam();
    build();
    // The other interstitial request is used here, so closing is covered for both of them.
    house.showInterstitial2();
    step();
    // Read before the press, as the layout is gone once the advert closes. The other point is on
    // the bare panel, clear of the close button.
    const glm::vec2 x = closeButton(), away{200, 600};
    press(c.downOnClose ? x : away, c.upOnClose ? x : away);
    EXPECT_EQ(house.interstitialOpen(), c.staysOpen) << c.label;
    // No way of pressing the panel or its close button may open the promoted link.
    EXPECT_TRUE(urls.opened().empty()) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseButton,
                         ::testing::Values(CloseCase{"tap on it", true, true, false},
                                           CloseCase{"slide off it", true, false, true},
                                           CloseCase{"slide onto it", false, true, true},
                                           CloseCase{"tap elsewhere on the panel", false, false, true}),
                         testsupport::NameFromLabel());

// ---- links ----

class AdLinks : public AdFixture {};

// The two banners show different titles, so the order of the opened links tells which banner took
// which press.
TEST_F(AdLinks, ABannerPressOpensTheShownTitlesLinkAndNotTheButtonBelow) {
    build();
    overlay->rotateSeconds = 1.0;
    house.showSmallBanner(BannerPosition::Top);
    house.showLargeBanner(BannerPosition::TopLeft);
    step();
    // Centres are kept and used again after the rotation: a banner's place depends on its size,
    // position and the screen, not on its title.
    const glm::vec2 small = overlay->view().smallBanner->center(), large = overlay->view().largeBanner->center();
    tap(small);
    tap(large);
    EXPECT_EQ(urls.opened(), (std::vector<std::string>{"https://ironshift.example/harbour", "https://ironshift.example/courier"}));
    // The frames already stepped plus these 60 pass the 1 s mark but not the 2 s one, so each
    // banner has moved on exactly one title, and the small one now shows the second.
    step(60);  // the banners have moved on to the next title
    tap(small);
    EXPECT_EQ(urls.opened().back(), "https://ironshift.example/courier");
    EXPECT_TRUE(coins().empty());
    // A hidden banner is gone for presses too.
    house.hideSmallBanner();
    tap(small);
    // Still the three links from before, so the press on the hidden banner opened nothing.
    EXPECT_EQ(urls.opened().size(), 3u);
    // With the banner hidden, the same point belongs to Big again, which adds its 1.
    EXPECT_EQ(coins(), std::vector<int>{1});
}

TEST_F(AdLinks, TheInterstitialsPlayButtonOpensItsTitleAndClosesIt) {
    build();
    house.showInterstitial();
    step();
    // Kept across the closing to compare with later. It stays usable because the promotion list is
    // not replaced in this test.
    const HouseTitle* shown = overlay->view().interstitialTitle;
    ASSERT_NE(shown, nullptr);
    tap(overlay->view().interstitial->action.center());
    // Following the link also closes the advert, so the player comes back to the game and not to
    // the panel.
    EXPECT_FALSE(house.interstitialOpen());
    EXPECT_EQ(urls.opened(), std::vector<std::string>{shown->url});
    // The next interstitial promotes the next title.
    house.showInterstitial();
    step();
    // With two titles, a different one must be the other one; the turn moves on per interstitial,
    // not by time.
    EXPECT_NE(overlay->view().interstitialTitle, shown);
}

// ---- promotion content ----

struct BadPromotion {
    const char* label;
    const char* text;
    // Matched as a substring, so a case can pin the path and the field without the whole message.
    const char* fault;  // part of the message
};

class PromotionErrors : public ::testing::TestWithParam<BadPromotion> {};

TEST_P(PromotionErrors, AreRefusedWithTheFieldNamed) {
    // Starts filled on purpose: a refused text must empty the list, not leave the earlier titles
    // in place.
    std::vector<HouseTitle> out{twoTitles()};
    std::string error;
    EXPECT_FALSE(platform::parsePromotion(GetParam().text, "promotion.json", out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("promotion.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
    // Messages must stay on one line even when the content holds a newline, as in the key case at
    // the end of the list, where it is written out as \x0a.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

// Several texts have more than one fault, and the expected one fixes which is reported. An unknown
// key wins over an empty title list and over the missing "colors" beside it, and a number out of
// range wins over the missing tagline and link of the same title.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromotionErrors,
    ::testing::Values(BadPromotion{"truncated JSON", "{\"titles\": [", "not valid JSON"},
                      BadPromotion{"an array at the top", "[]", "expected an object"},
                      BadPromotion{"no titles", "{}", "\"titles\" must be a non-empty array"},
                      BadPromotion{"an empty title list", "{\"titles\": []}", "\"titles\" must be a non-empty array"},
                      BadPromotion{"an unknown top-level key", "{\"titles\": [], \"ads\": 1}", "unknown key \"ads\""},
                      BadPromotion{"a title that is not an object", "{\"titles\": [3]}", "titles[0]: expected an object"},
                      BadPromotion{"a misspelt colors key",
                                   "{\"titles\":[{\"name\":\"A\",\"tagline\":\"t\",\"colour\":[\"red\",\"red\"],\"url\":\"https://a.example\"}]}",
                                   "titles[0]: unknown key \"colour\""},
                      BadPromotion{"a title without a name",
                                   "{\"titles\":[{\"tagline\":\"t\",\"colors\":[\"red\",\"red\"],\"url\":\"https://a.example\"}]}",
                                   "titles[0]: missing \"name\""},
                      BadPromotion{"an empty name",
                                   "{\"titles\":[{\"name\":\"\",\"tagline\":\"t\",\"colors\":[\"red\",\"red\"],\"url\":\"https://a.example\"}]}",
                                   "name: must not be empty"},
                      BadPromotion{"a tagline that is not a string",
                                   "{\"titles\":[{\"name\":\"A\",\"tagline\":4,\"colors\":[\"red\",\"red\"],\"url\":\"https://a.example\"}]}",
                                   "tagline: expected a string"},
                      BadPromotion{"one colour",
                                   "{\"titles\":[{\"name\":\"A\",\"tagline\":\"t\",\"colors\":[\"red\"],\"url\":\"https://a.example\"}]}",
                                   "colors: expected two colours"},
                      BadPromotion{"a colour that does not read",
                                   "{\"titles\":[{\"name\":\"A\",\"tagline\":\"t\",\"colors\":[\"red\",\"#12\"],\"url\":\"https://a.example\"}]}",
                                   "colors[1]: expected a colour"},
                      BadPromotion{"a link that cannot be opened",
                                   "{\"titles\":[{\"name\":\"A\",\"tagline\":\"t\",\"colors\":[\"red\",\"red\"],\"url\":\"ftp://a.example\"}]}",
                                   "url: \"ftp://a.example\" cannot be opened"},
                      BadPromotion{"a space in the link",
                                   "{\"titles\":[{\"name\":\"A\",\"tagline\":\"t\",\"colors\":[\"red\",\"red\"],\"url\":\"https://a.example/x y\"}]}",
                                   "cannot be opened"},
                      BadPromotion{"a number beyond double range",
                                   "{\"titles\":[{\"name\":\"A\",\"tagline\":\"t\",\"colors\":[\"red\",\"red\"],\"url\":\"https://a.example\",\"rank\":1e400}]}",
                                   "titles[0].rank: the number 1e400 is out of range"},
                      BadPromotion{"a colour beyond double range", "{\"titles\":[{\"name\":\"A\",\"colors\":[-1e999]}]}",
                                   "titles[0].colors[0]: the number -1e999 is out of range"},
                      BadPromotion{"a newline inside a key", "{\"titles\":[{\"name\":\"A\",\"r\\nk\":1}]}", "unknown key \"r\\x0ak\""}),
    testsupport::NameFromLabel());

TEST(Promotion, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // The brackets balance, so the text is well-formed and depth is what must stop it. A recursive
    // reader without a limit would go 20000 calls deep.
    const std::string text = "{\"titles\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    std::vector<HouseTitle> out;
    std::string error;
    EXPECT_FALSE(platform::parsePromotion(text, "promotion.json", out, &error));
    EXPECT_NE(error.find("promotion.json: "), std::string::npos) << error;
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(Promotion, TheShippedListReadsAndEveryLinkCanBeOpened) {
    std::vector<HouseTitle> titles;
    std::string error;
    ASSERT_TRUE(platform::loadPromotion(testsupport::contentDir() + "/promotion.json", titles, &error)) << error;
    // Two banners can be up together and promote different titles, which takes at least two.
    EXPECT_GE(titles.size(), 2u);
    for (const HouseTitle& t : titles) {
        EXPECT_TRUE(platform::isOpenableUrl(t.url)) << t.url;
        EXPECT_FALSE(t.blurb.empty()) << t.name;
    }
}

// The text has no "blurb", and gives one colour as hex and one by name; both come out with full
// alpha.
TEST(Promotion, ABlurbFallsBackToTheTaglineAndColoursAreRead) {
    std::vector<HouseTitle> titles;
    std::string error;
    ASSERT_TRUE(platform::parsePromotion(
        R"({"titles":[{"name":"A","tagline":"Fast","colors":["#ff0000","blue"],"url":"https://a.example"}]})", "p.json", titles, &error))
        << error;
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].blurb, "Fast");
    EXPECT_EQ(titles[0].primary, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(titles[0].secondary, (platform::Color{0, 0, 1, 1}));
}

class PromotionFiles : public AdFixture {};

TEST_F(PromotionFiles, ABadOrMissingFileIsAClearErrorAndTheAdvertsStayAway) {
    build();
    const std::string dir = ::testing::TempDir() + std::to_string(::getpid()) + "_";  // other builds' tests run beside these
    const std::string bad = dir + "ad_overlay_bad_promotion.json";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read below.
    std::ofstream(bad) << "{\"titles\": [{\"name\": \"A\"}]}";
    const std::string overflowing = dir + "ad_overlay_overflowing_promotion.json";
    // Well-formed JSON whose number does not fit a double, so the file path of the range check is
    // covered too.
    std::ofstream(overflowing) << "{\"titles\": [{\"name\": \"A\", \"tagline\": 1e400}]}";
    for (const std::string& file : {bad, overflowing, dir + "ad_overlay_no_such_promotion.json"}) {
        std::string error;
        EXPECT_FALSE(overlay->loadPromotion(file, &error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
        // build() gave the overlay two titles, so the first failed load must have cleared them.
        EXPECT_TRUE(overlay->titles().empty());
    }
    // An interstitial asked for anyway never covers the game.
    house.showInterstitial();
    house.showSmallBanner(BannerPosition::Top);
    step();
    // Having nothing to promote, the overlay must not leave the request open: an interstitial that
    // is open but not drawn would still count as open for the game.
    EXPECT_FALSE(house.interstitialOpen());
    // Lands on Big in the middle of the screen, so its coin shows that nothing invisible covers
    // the UI.
    tap({640, 360});
    EXPECT_EQ(coins(), std::vector<int>{1});
}

// ---- the demo buttons ----

class AdDemoButtons : public AdFixture {};

TEST_F(AdDemoButtons, AskTheServiceForABannerAndAnInterstitial) {
    // The demo scene is loaded from the content folder, so the render types are registered before
    // it is read.
    platform::registerRenderTypes(platform::Registry::instance());
    build();
    std::ifstream in(testsupport::contentDir() + "/scenes/ui-demo.json");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    load(ss.str(), "ui-demo");
    step();
    // Stops the test if the path cannot be clicked, since the checks after it would say nothing
    // about the button.
    ASSERT_TRUE(ui->clickPath(engine->scene(), "Canvas/SmallBanner"));
    EXPECT_TRUE(house.smallBanner().visible);
    EXPECT_EQ(house.smallBanner().position, BannerPosition::Top);
    ASSERT_TRUE(ui->clickPath(engine->scene(), "Canvas/Interstitial"));
    // The service keeps which request opened the interstitial; the demo button has to use the
    // first one.
    EXPECT_EQ(house.interstitialSource(), platform::InterstitialSource::First);
}

}  // namespace
