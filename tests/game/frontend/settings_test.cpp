// Settings sliders, the rating panel and the promotion icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/type_registry.h"
#include "frontend/crosspromoz.h"
#include "frontend/feedback.h"
#include "frontend/settingscript.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/services/log.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "support/engine_fixture.h"

namespace {

using json = nlohmann::json;

// The id repeats the name, so the scenes below can point at an object by writing "#" in front of
// its name, as in "#Music1".
json node(const std::string& name, bool active = true) { return json{{"name", name}, {"id", name}, {"active", active}}; }

// Takes both values by copy and hands the changed node back, so calls can be nested inside
// push_back. Assigning replaces whatever "components" held before, so the whole list has to be
// passed in one call.
json withComponents(json n, json components) {
    n["components"] = std::move(components);
    return n;
}

// Shared base for the settings, rating and promotion tests. Each test builds a scene as JSON text,
// loads it into the engine, calls component methods directly and then reads the result from scene
// objects or from the fixture's store, urls and network doubles.
class FrontendFixture : public testsupport::EngineFixture {
protected:
    // The base SetUp has to run first because the engine is used right after it. Types are
    // registered before any test loads a scene that names them. The engine takes ownership of the
    // audio system, and the fixture keeps a plain pointer for reading the mixer volume.
    void SetUp() override {
        EngineFixture::SetUp();
        app::registerAllTypes();
        audio = &engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        platform::DebugLog::setEcho(false);
        platform::DebugLog::setObserver([this](std::string_view line) { debugLines.emplace_back(line); });
    }
    // The observer captures this fixture, so it is removed before the fixture goes away; a later
    // log line would otherwise write into a dead debugLines. Echo is switched back on because the
    // setting belongs to the class, not to this test.
    void TearDown() override {
        platform::DebugLog::setObserver(nullptr);
        platform::DebugLog::setEcho(true);
        EngineFixture::TearDown();
    }
    platform::AudioSystem* audio = nullptr;
    std::vector<std::string> debugLines;
};

// ---- settings ----

std::string settingsScene(bool sliders = true) {
    // Two music sources and one effect source are built so the tests can tell the volumes apart:
    // Music takes a list of references, Sound a single one.
    json objects = json::array();
    objects.push_back(withComponents(node("Music1"), json::array({{{"type", "AudioSource"}, {"clip", "music"}, {"music", true}}})));
    objects.push_back(withComponents(node("Music2"), json::array({{{"type", "AudioSource"}, {"clip", "music"}, {"music", true}}})));
    objects.push_back(withComponents(node("Sfx"), json::array({{{"type", "AudioSource"}, {"clip", "click"}}})));
    json settings = {{"type", "settingscript"}, {"Sound", "#Sfx"}, {"Music", json::array({"#Music1", "#Music2"})}};
    // With sliders off, both the slider objects and the fields that refer to them are left out, so
    // the settings component has no slider reference at all, not one that points to a missing
    // object.
    if (sliders) {
        settings["Musicslider"] = "#MusicSlider";
        settings["Soundslider"] = "#SoundSlider";
        objects.push_back(withComponents(
            node("MusicSlider"),
            json::array({{{"type", "Slider"}, {"onValueChanged", json::array({{{"target", "#Settings"}, {"op", "MusicSelector"}}})}}})));
        objects.push_back(withComponents(
            node("SoundSlider"),
            json::array({{{"type", "Slider"}, {"onValueChanged", json::array({{{"target", "#Settings"}, {"op", "volumeSelector"}}})}}})));
    }
    objects.push_back(withComponents(node("Settings"), json::array({settings})));
    return json{{"objects", objects}}.dump();
}

class VolumeSettings : public FrontendFixture {
protected:
    // Can be called again within a test to replay a fresh start of the scene; the store belongs to
    // the fixture and keeps its values between the two loads.
    void open(bool sliders = true) {
        load(settingsScene(sliders));
        step();
    }
    // Looks the object up by path on every call, so it reads the current scene after a second
    // open(). The path must exist and carry the component, since the result is dereferenced
    // unchecked.
    float volumeOf(const char* path) { return obj(path)->getComponent<platform::AudioSource>()->volume; }
    platform::Slider& slider(const char* path) { return *obj(path)->getComponent<platform::Slider>(); }
};

// Nothing is put in the store here, so 1.0 is the value used when a key is missing, both for the
// sources and for the slider positions.
TEST_F(VolumeSettings, FirstRunPlaysEverythingAtFullVolume) {
    open();
    EXPECT_FLOAT_EQ(volumeOf("/Music1"), 1.0f);
    EXPECT_FLOAT_EQ(volumeOf("/Music2"), 1.0f);
    EXPECT_FLOAT_EQ(volumeOf("/Sfx"), 1.0f);
    EXPECT_FLOAT_EQ(slider("/MusicSlider").value, 1.0f);
    EXPECT_FLOAT_EQ(slider("/SoundSlider").value, 1.0f);
    EXPECT_FALSE(store.hasKey("music"));  // putting the sliders in place saves nothing
    EXPECT_FALSE(store.hasKey("sound"));
}

TEST_F(VolumeSettings, SliderMovesAreSavedAndAppliedOnTheNextStart) {
    open();
    // Moving the slider fires its onValueChanged entry, which calls MusicSelector on the settings
    // object. One move must reach both music sources and leave the effect source alone.
    slider("/MusicSlider").setValue(0.25f);
    EXPECT_FLOAT_EQ(volumeOf("/Music1"), 0.25f);
    EXPECT_FLOAT_EQ(volumeOf("/Music2"), 0.25f);
    EXPECT_FLOAT_EQ(volumeOf("/Sfx"), 1.0f);
    // The fallback of -1 lies outside the slider values used here, so a key that was never written
    // cannot pass for a saved volume.
    EXPECT_FLOAT_EQ(store.getFloat("music", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1.0f) << "the volume is the sources', not scaled twice by the mixer";

    slider("/SoundSlider").setValue(0.6f);
    EXPECT_FLOAT_EQ(volumeOf("/Sfx"), 0.6f);
    EXPECT_FLOAT_EQ(volumeOf("/Music1"), 0.25f);
    EXPECT_FLOAT_EQ(store.getFloat("sound", -1.0f), 0.6f);

    open();  // the scene again
    EXPECT_FLOAT_EQ(volumeOf("/Music1"), 0.25f);
    EXPECT_FLOAT_EQ(volumeOf("/Music2"), 0.25f);
    EXPECT_FLOAT_EQ(volumeOf("/Sfx"), 0.6f);
    EXPECT_FLOAT_EQ(slider("/MusicSlider").value, 0.25f);
    EXPECT_FLOAT_EQ(slider("/SoundSlider").value, 0.6f);
}

// The source carries a volumeKey and there is no settings component in the scene. No step()
// follows load, so the saved volume must already be on the source when load returns.
TEST_F(VolumeSettings, ASceneWithoutSettingsPlaysItsMusicAtTheSavedVolume) {
    store.setFloat("music", 0.3f);
    load(R"({"objects":[{"name":"GameMusic","components":[{"type":"AudioSource","clip":"music","loop":true,"volumeKey":"music"}]}]})");
    EXPECT_FLOAT_EQ(volumeOf("/GameMusic"), 0.3f);
}

TEST_F(VolumeSettings, AbsentSlidersAreSkippedAtStart) {
    store.setFloat("music", 0.4f);
    // A saved zero is a real choice, not a missing key: it must come back as silence and not as
    // the full volume used on a first run.
    store.setFloat("sound", 0.0f);
    open(false);
    EXPECT_FLOAT_EQ(volumeOf("/Music1"), 0.4f);
    EXPECT_FLOAT_EQ(volumeOf("/Sfx"), 0.0f);
    // The handlers are called directly because no slider exists to fire them. They must cope with
    // the absent reference and leave 0.4 and 0.0 in the store.
    auto* s = obj("/Settings")->getComponent<settingscript>();
    s->MusicSelector();  // no slider of its own: nothing to save
    s->volumeSelector();
    EXPECT_FLOAT_EQ(store.getFloat("music", -1.0f), 0.4f);
    EXPECT_FLOAT_EQ(store.getFloat("sound", -1.0f), 0.0f);
}

// ---- rating ----

std::string ratingScene() {
    json panel = node("Rating");
    json stars = json::array();
    panel["children"] = json::array();
    // Star numbers run from 1 to 5 in names and ratings, while the stars list is filled in the
    // same order, so Star1 sits at index 0.
    for (int k = 1; k <= 5; ++k) {
        const std::string name = "Star" + std::to_string(k);
        panel["children"].push_back(withComponents(node(name), json::array({{{"type", "Image"}}})));
        stars.push_back("#" + name);
    }
    // Ok is authored active, so finding it hidden after opening shows that the panel hid it, not
    // the scene.
    panel["children"].push_back(node("Ok"));
    panel["components"] = json::array(
        {{{"type", "feedback"}, {"stars", stars}, {"ok", "#Ok"}, {"storeurl", "https://example.com/ironshift"}}});
    return json{{"objects", json::array({panel})}}.dump();
}

class RatingPanel : public FrontendFixture {
protected:
    void open() {
        load(ratingScene());
        step();
    }
    feedback& rating() { return *obj("/Rating")->getComponent<feedback>(); }
    // Adds up the enabled flags, each counting as 0 or 1. It tells how many stars are lit but not
    // which ones; firstStarsLit covers that.
    int litStars() {
        int n = 0;
        for (int k = 1; k <= 5; ++k) n += obj("/Rating/Star" + std::to_string(k))->getComponent<platform::UiImage>()->enabled();
        return n;
    }
    // Stricter than a count: for 3, stars 1 to 3 must be enabled and 4 and 5 disabled. A panel
    // with 1, 2 and 4 lit has three stars but fails here.
    bool firstStarsLit(int count) {
        for (int k = 1; k <= 5; ++k)
            if (obj("/Rating/Star" + std::to_string(k))->getComponent<platform::UiImage>()->enabled() != (k <= count)) return false;
        return true;
    }
};

TEST_F(RatingPanel, OpensEmpty) {
    open();
    EXPECT_EQ(litStars(), 0);
    EXPECT_FALSE(obj("/Rating/Ok")->activeSelf());
}

// The cases sit on both sides of the limit: 3 keeps the panel open and shows Ok, 4 closes the
// panel and leaves Ok hidden.
TEST_F(RatingPanel, LowRatingsAskForOkHighOnesClose) {
    struct Case {
        int stars;
        bool closes;
    };
    for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        // Reloads the scene for every case, because a rating of 4 leaves the panel inactive. The
        // log is cleared afterwards so that the count below covers just this one press.
        open();
        debugLines.clear();
        rating().starfeedback(c.stars);
        EXPECT_TRUE(firstStarsLit(c.stars));
        EXPECT_EQ(obj("/Rating")->activeSelf(), !c.closes);
        EXPECT_EQ(obj("/Rating/Ok")->activeSelf(), !c.closes);
        // The splash turns the debug log off for the whole process; the line is only seen before that.
        if (platform::DebugLog::enabled()) {
            EXPECT_EQ(std::count(debugLines.begin(), debugLines.end(), "Review Given!!!"), c.closes ? 1 : 0);
        }
    }
}

// A press sets the whole row, not just the stars up to the one pressed: after 3, a press on 2 has
// to turn star 3 off. Zero clears the row and is not treated as a rating that closes the panel.
TEST_F(RatingPanel, ALowerPressDimsTheStarsAbove) {
    open();
    rating().starfeedback(3);
    rating().starfeedback(2);
    EXPECT_TRUE(firstStarsLit(2));
    rating().starfeedback(0);
    EXPECT_EQ(litStars(), 0);
    EXPECT_TRUE(obj("/Rating")->activeSelf());
}

TEST_F(RatingPanel, ReopeningShowsNoStarsAndNoOk) {
    open();
    // A rating of 3 leaves both things that need resetting, lit stars and a visible Ok. The scene
    // is not reloaded, so the reset must come from switching the panel off and on.
    rating().starfeedback(3);
    obj("/Rating")->setActive(false);
    obj("/Rating")->setActive(true);
    EXPECT_EQ(litStars(), 0);
    EXPECT_FALSE(obj("/Rating/Ok")->activeSelf());
}

// Runs through three states in order, and the url lists add up across them. Offline, the press
// leaves the opened list at one entry. Back online, a link with a file scheme reaches the service
// and is refused. The refused list ends with that single entry, so the offline press was not
// recorded there either.
TEST_F(RatingPanel, StoreLinkGoesThroughTheUrlServiceWhenOnline) {
    open();
    rating().OpenStore();
    EXPECT_EQ(urls.opened(), (std::vector<std::string>{"https://example.com/ironshift"}));
    network.set(platform::Reachability::None);
    rating().OpenStore();
    EXPECT_EQ(urls.opened().size(), 1u);
    network.set(platform::Reachability::Carrier);
    rating().storeurl = "file:///etc/passwd";
    rating().OpenStore();
    EXPECT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(urls.refused(), (std::vector<std::string>{"file:///etc/passwd"}));
}

// ---- promotion ----

std::string promoScene(int current, const std::vector<std::string>& links) {
    // Two slots share four icons, so a showing displays a pair. The links are a separate list and
    // may be shorter than the icons, which AMissingLinkIsSkipped relies on.
    json slots = json::array({withComponents(node("Slot0"), json::array({{{"type", "Image"}}})),
                              withComponents(node("Slot1"), json::array({{{"type", "Image"}}}))});
    json promo = node("Promo");
    promo["children"] = slots;
    promo["components"] = json::array({{{"type", "crosspromoz"},
                                        {"icons", json::array({"icon0", "icon1", "icon2", "icon3"})},
                                        {"placeholder", json::array({"#Slot0", "#Slot1"})},
                                        {"current", current},
                                        {"gameurls", links}}});
    return json{{"objects", json::array({promo})}}.dump();
}

// The position of a link matches the icon number. The third uses plain http, which is accepted,
// and the last uses a script scheme, which is refused.
const std::vector<std::string> kLinks = {"https://example.com/g0", "https://example.com/g1", "http://example.com/g2",
                                         "javascript:alert(1)"};

class CrossPromotion : public FrontendFixture {
protected:
    crosspromoz& open(int current = 0, const std::vector<std::string>& links = kLinks) {
        load(promoScene(current, links));
        step();
        return *obj("/Promo")->getComponent<crosspromoz>();
    }
    // Returns the sprite names in slot order, so a swapped pair does not compare equal.
    std::pair<std::string, std::string> shown() {
        return {obj("/Promo/Slot0")->getComponent<platform::UiImage>()->sprite,
                obj("/Promo/Slot1")->getComponent<platform::UiImage>()->sprite};
    }
    // Starts another showing without reloading, so the component keeps its place in the icon list.
    void reshow() {
        obj("/Promo")->setActive(false);
        obj("/Promo")->setActive(true);
    }
};

// The pair slides by one icon: (0,1), (1,2), (2,3). A next pair starting at 3 would need an icon 4
// that does not exist, so the showing after that goes back to (0,1) instead of pairing icon3 with
// icon0.
TEST_F(CrossPromotion, PairsAdvanceOnEachShowingAndNeverWrapTheLastIcon) {
    crosspromoz& promo = open();
    const std::pair<std::string, std::string> expected[] = {
        {"icon0", "icon1"}, {"icon1", "icon2"}, {"icon2", "icon3"}, {"icon0", "icon1"}, {"icon1", "icon2"}};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        // The first showing comes from open() itself, so only the later rounds toggle the panel.
        if (k > 0) reshow();
        EXPECT_EQ(shown(), expected[k]) << "showing " << k;
    }
    EXPECT_EQ(promo.first, 1);
    EXPECT_EQ(promo.second, 2);
}

TEST_F(CrossPromotion, AnAuthoredStartPastTheEndBeginsAtTheFirstPair) {
    crosspromoz& promo = open(5);
    EXPECT_EQ(shown(), (std::pair<std::string, std::string>{"icon0", "icon1"}));
    // After a showing, current already holds the start of the next one: the pair (0,1) was shown,
    // so it reads 1.
    EXPECT_EQ(promo.current, 1);
}

// Links are picked by the icon on display, not by the slot: with a start of 1, the first slot
// opens link 1 and the second link 2.
TEST_F(CrossPromotion, PressedIconsOpenTheirOwnGame) {
    crosspromoz& promo = open(1);  // (1, 2)
    promo.iconpres1();
    promo.iconpres2();
    EXPECT_EQ(urls.opened(), (std::vector<std::string>{"https://example.com/g1", "http://example.com/g2"}));
}

TEST_F(CrossPromotion, LinksOtherThanHttpAreRefused) {
    crosspromoz& promo = open(2);  // (2, 3)
    promo.iconpres2();
    EXPECT_TRUE(urls.opened().empty());
    EXPECT_EQ(urls.refused(), (std::vector<std::string>{"javascript:alert(1)"}));
}

// Both lists stay empty, so an offline press is dropped without being counted as a refused link.
TEST_F(CrossPromotion, NothingOpensOffline) {
    crosspromoz& promo = open();
    network.set(platform::Reachability::None);
    promo.iconpres1();
    promo.iconpres2();
    EXPECT_TRUE(urls.opened().empty());
    EXPECT_TRUE(urls.refused().empty());
}

TEST_F(CrossPromotion, AMissingLinkIsSkipped) {
    // One link for four icons: the second slot shows icon 1, whose index is past the end of the
    // list, so its press does nothing. The first slot still works afterwards.
    crosspromoz& promo = open(0, {"https://example.com/g0"});
    promo.iconpres2();
    EXPECT_TRUE(urls.opened().empty());
    promo.iconpres1();
    EXPECT_EQ(urls.opened().size(), 1u);
}

}  // namespace
