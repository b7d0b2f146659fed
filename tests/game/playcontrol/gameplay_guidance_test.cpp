// Guidance on the real gameplay scene: the HUD lies clear of the large banner shown during every
// briefing and pause, the minimap marks the level's pickups and targets once the mission starts,
// and the objective arrow points from the active form to its nearest coin or beacon.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gameplay_scene_fixture.h"
#include "platform/services/ads.h"
#include "platform/ui/ad_overlay.h"
#include "platform/ui/minimap.h"
#include "platform/ui/objective_pointer.h"
#include "support/case_names.h"
#include "support/ui_scale_check.h"

namespace {

using gameplaytest::GameplaySceneFixture;

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

struct ScreenCase {
    const char* label;
    glm::vec2 size;
};

class HudLayout : public GameplaySceneFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(HudLayout, EveryHudElementIsClearOfTheLargeBanner) {
    const ScreenCase c = GetParam();
    open(1);
    // The pickup flashes too, as they show after a pickup.
    for (const char* flash : {"UI/HUD/CoinPicked", "UI/HUD/HealthPicked"}) {
        platform::SceneObject* f = engine->scene().findPath(flash);
        ASSERT_NE(f, nullptr) << flash;
        f->setActive(true);
    }
    ui->setScreenSize(c.size);
    ui->layout(engine->scene());
    const platform::Rect banner = platform::bannerRect(platform::kLargeBannerSize, platform::BannerPosition::TopLeft, c.size);
    int checked = 0;
    for (const platform::UiNode& n : ui->nodes()) {
        const platform::SceneObject* o = n.object.get();
        if (!o) continue;
        const std::string path = o->path();
        // The HUD's elements; the arrow's layer covers the screen and its areas are checked apart.
        const bool arrow = o->getComponent<platform::ObjectivePointer>() ||
                           (o->parent() && o->parent()->getComponent<platform::ObjectivePointer>());
        if (path.rfind("/UI/HUD/", 0) != 0 || arrow) continue;
        ++checked;
        EXPECT_FALSE(overlaps(n.rect, banner)) << path << " at " << n.rect.x << "," << n.rect.y << " " << n.rect.w << "x" << n.rect.h;
    }
    EXPECT_GE(checked, 8) << "coins, health, timer, pause, minimap and the flashes were laid out";
}

INSTANTIATE_TEST_SUITE_P(Playcontrol, HudLayout,
                         ::testing::Values(ScreenCase{"720p", {1280, 720}}, ScreenCase{"1080p", {1920, 1080}},
                                           ScreenCase{"four by three", {1024, 768}},
                                           ScreenCase{"ultrawide", {2560, 1080}}, ScreenCase{"small", {800, 600}}),
                         testsupport::NameFromLabel());

// The arrow's area, less its margin, keeps clear of every form's buttons and stick and of the HUD.
TEST_P(HudLayout, TheObjectiveArrowStaysClearOfTheControlsAndTheHud) {
    const ScreenCase c = GetParam();
    open(1);
    for (const char* set : {"RobotControls", "TigerControls", "CarControls", "FlyingCarControls"})
        engine->scene().findPath(std::string("UI/GameplayControls/") + set)->setActive(true);
    ui->setScreenSize(c.size);
    ui->layout(engine->scene());
    // The pointer's areas (its children's rects), each less the margin.
    std::vector<platform::Rect> areas;
    const platform::SceneObject* pointerObject = engine->scene().findPath("UI/HUD/ObjectivePointer");
    ASSERT_NE(pointerObject, nullptr);
    const float margin = pointerObject->getComponent<platform::ObjectivePointer>()->margin;
    for (const platform::UiNode& n : ui->nodes())
        if (const platform::SceneObject* o = n.object.get(); o && o->parent() == pointerObject) {
            const float m = margin * n.pixelScale.y;
            areas.push_back({n.rect.x + m, n.rect.y + m, n.rect.w - 2 * m, n.rect.h - 2 * m});
        }
    ASSERT_EQ(areas.size(), 2u) << "the main area and the strip behind the form";
    for (const platform::Rect& a : areas) EXPECT_TRUE(a.contains(c.size * 0.5f)) << "an area the arrow can leave from the centre";
    int checked = 0;
    for (const platform::UiNode& n : ui->nodes()) {
        const platform::SceneObject* o = n.object.get();
        if (!o || o == pointerObject || o->parent() == pointerObject) continue;
        const std::string path = o->path();
        const bool control = path.rfind("/UI/GameplayControls/", 0) == 0 && o->parent() && o->parent()->parent() &&
                             o->parent()->parent()->name() == "GameplayControls";
        const bool hud = path.rfind("/UI/HUD/", 0) == 0 && o->parent() && o->parent()->name() == "HUD";
        if (!control && !hud) continue;
        ++checked;
        for (const platform::Rect& a : areas) EXPECT_FALSE(overlaps(n.rect, a)) << path;
    }
    EXPECT_GE(checked, 20);
}

// A form's own controls never cover each other at 100 % (every button, the stick and its hint of
// one control set lie apart: the run, reset, fire and horn buttons came from different places),
// and at any UI scale on any window each canvas of the play screen keeps its controls apart, on
// the screen and pressable where they are drawn (an edge-to-edge layout is held at the scale it
// fits).
using testsupport::ScaledScreen;

class ScaledHud : public GameplaySceneFixture, public ::testing::WithParamInterface<ScaledScreen> {};

TEST_P(ScaledHud, NoTwoControlsOfAFormCoverEachOther) {
    const ScaledScreen c = GetParam();
    play(6);  // a level with the fire buttons
    const char* sets[] = {"RobotControls", "TigerControls", "CarControls", "FlyingCarControls"};
    for (const char* shown : sets) {
        SCOPED_TRACE(shown);
        for (const char* set : sets) engine->scene().findPath(std::string("UI/GameplayControls/") + set)->setActive(set == shown);
        testsupport::expectControlsKeepTheirPlaces(*ui, engine->scene(), c.size, c.uiScale,
                                                   [](const platform::SceneObject&) { return true; });
        if (c.uiScale != 1.0f) continue;
        const platform::SceneObject* parent = engine->scene().findPath(std::string("UI/GameplayControls/") + shown);
        std::vector<std::pair<std::string, platform::Rect>> controls;
        for (const platform::UiNode& n : ui->nodes())
            if (const platform::SceneObject* o = n.object.get(); o && o->parent() == parent) controls.push_back({o->name(), n.rect});
        ASSERT_GE(controls.size(), 5u);
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlaps(controls[i].second, controls[j].second)) << controls[i].first << " and " << controls[j].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Playcontrol, ScaledHud, ::testing::ValuesIn(testsupport::scaledScreens()), testsupport::NameFromLabel());

class MapMarkers : public GameplaySceneFixture {
protected:
    platform::Minimap& map() { return *engine->scene().findPath("UI/HUD/Minimap")->getComponent<platform::Minimap>(); }
    int marked(const std::string& tag) {
        map().collect();
        int n = 0;
        for (const auto& m : map().markers()) n += map().markerTags[m.tag] == tag;
        return n;
    }
    int inScene(const std::string& tag) { return static_cast<int>(engine->scene().findAllWithTag(tag).size()); }
};

TEST_F(MapMarkers, TheLevelsPickupsAndTargetsAppearWhenTheMissionStarts) {
    open(11);  // two checkpoint targets
    EXPECT_EQ(marked("coin"), 0) << "the level is not out during the briefing";
    EXPECT_EQ(marked("checkpoint"), 0);
    manager().getComponent<mygamemanager>()->Startmission();
    step(1);
    EXPECT_GT(inScene("coin"), 30);
    EXPECT_EQ(marked("coin"), inScene("coin"));
    EXPECT_EQ(marked("health"), 2);
    EXPECT_EQ(marked("checkpoint"), lm().targets[10]);
    for (const char* tag : {"coin", "health", "checkpoint", "Extra", "Enemy"})
        EXPECT_NE(std::find(map().markerTags.begin(), map().markerTags.end(), tag), map().markerTags.end()) << tag;

    // A coin picked up leaves the map.
    engine->scene().findAllWithTag("coin").front()->setActive(false);
    EXPECT_EQ(marked("coin"), inScene("coin"));
}

class Arrow : public GameplaySceneFixture {};

TEST_F(Arrow, PointsFromTheActiveFormToItsNearestCoinOrBeacon) {
    play(1);
    step(20);
    auto& pointer = *engine->scene().findPath("UI/HUD/ObjectivePointer")->getComponent<platform::ObjectivePointer>();
    ASSERT_NE(pointer.target(), nullptr);
    EXPECT_EQ(pointer.player(), form());
    const glm::vec3 from = form()->transform().position();
    float nearest = 1e9f;
    for (const char* tag : {"coin", "checkpoint"})
        for (platform::SceneObject* o : engine->scene().findAllWithTag(tag)) {
            const glm::vec3 d = o->transform().position() - from;
            nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
        }
    EXPECT_NEAR(pointer.distance(), nearest, 0.5f) << "looked for again every quarter second";
    EXPECT_TRUE(pointer.target()->compareTag("coin")) << "level 1's first coin lies just ahead";
}

}  // namespace
