// The fall zones and the panel sound.
#include <gtest/gtest.h>

#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "playcontrol/failcall.h"
#include "playcontrol/panelsound.h"
#include "play_fixture.h"
#include "support/case_names.h"

namespace {

using playtest::PlayFixture;

// Checks two things that happen around a level's end: a body entering a fall zone, and a panel
// opening with its own sound. The zone tests build a trigger box and a tagged physics body, let
// physics bring them into contact, then read the fail panel, the logged event and the level's
// outcome. An outcome already decided must block the failure. The panel tests add components while
// the panel is inactive and then activate it, since activation is what is being tested.
struct ZoneCase {
    const char* label;
    const char* tag;
    bool fails;
};

class FallZone : public PlayFixture, public ::testing::WithParamInterface<ZoneCase> {
protected:
    // A trigger box at the origin with the fall zone, and a body falling into it.
    void dropInto(const std::string& tag) {
        // The zone must be a trigger so the body falls through it instead of landing on it. The
        // body starts 3 above, and 1.5 seconds leaves time for it to reach the box.
        platform::SceneObject& zone = engine->scene().createObject("FallZone");
        auto& box = zone.addComponent<platform::BoxCollider>();
        box.setSize({10, 1, 10});
        box.setTrigger(true);
        zone.addComponent<failcall>();
        platform::SceneObject& body = engine->scene().createObject("Robot");
        body.setTag(tag);
        body.transform().setPosition({0, 3, 0});
        body.addComponent<platform::BoxCollider>();
        body.addComponent<platform::Rigidbody>();
        stepSeconds(1.5, 0.02);
    }
};

TEST_P(FallZone, OnlyAPlayerFormFailsTheLevel) {
    const ZoneCase c = GetParam();
    start(6, 6);
    // Drops whatever starting the level logged, so the count of Robot lines covers this fall only.
    debugLines.clear();
    dropInto(c.tag);
    EXPECT_EQ(active("FailPanel"), c.fails);
    EXPECT_EQ(events("GP_Fail_M_2_L_6"), c.fails ? 1 : 0);
    EXPECT_EQ(lm().outcome(), c.fails ? levelmanager::Outcome::Lost : levelmanager::Outcome::None);
    // The zone logs the name of the player object that entered; exactly one line also shows that a
    // single fall is handled once.
    EXPECT_EQ(std::count(debugLines.begin(), debugLines.end(), "Robot"), c.fails ? 1 : 0);
}

// The tag comparison must accept Player and player alike, while other tags leave the level
// undecided.
INSTANTIATE_TEST_SUITE_P(Playcontrol, FallZone,
                         ::testing::Values(ZoneCase{"player form", "Player", true},
                                           ZoneCase{"player form tagged in lower case", "player", true},
                                           ZoneCase{"enemy", "Enemy", false}, ZoneCase{"untagged body", "Untagged", false}),
                         testsupport::NameFromLabel());

class FallZoneAfterAnOutcome : public PlayFixture {};
class PanelSound : public PlayFixture {};

TEST_F(FallZoneAfterAnOutcome, AFallAfterAWinOpensNoFailurePanel) {
    start();
    // The win has to be accepted before the zone exists, or the fall would be the first outcome.
    ASSERT_TRUE(lm().decideOutcome(levelmanager::Outcome::Won));
    platform::SceneObject& zone = engine->scene().createObject("FallZone");
    zone.addComponent<platform::BoxCollider>().setTrigger(true);
    zone.addComponent<failcall>();
    // Neither object is given a position, so they overlap from the start and half a second is
    // enough.
    platform::SceneObject& body = engine->scene().createObject("Robot");
    body.setTag("Player");
    body.addComponent<platform::SphereCollider>();
    body.addComponent<platform::Rigidbody>();
    debugLines.clear();
    stepSeconds(0.5, 0.02);
    // Without this check the test would also pass if the contact had never happened.
    EXPECT_EQ(std::count(debugLines.begin(), debugLines.end(), "Robot"), 1) << "the zone saw the player";
    EXPECT_FALSE(active("FailPanel"));
    EXPECT_EQ(events("GP_Fail_M_2_L_5"), 0);
}

TEST_F(PanelSound, APanelOpeningSilencesTheGameSound) {
    start();
    platform::SceneObject& music = engine->scene().createObject("GameSound");
    platform::SceneObject& panel = engine->scene().createObject("SoundPanel");
    // Inactive while it is assembled, so gamesound is set before the panel first opens.
    panel.setActive(false);
    auto& src = panel.addComponent<platform::AudioSource>();
    // Starts disabled, so finding it enabled later shows that opening the panel switched it on.
    src.setEnabled(false);
    panel.addComponent<panelsound>().gamesound = &music;
    panel.setActive(true);
    EXPECT_FALSE(music.activeSelf());
    EXPECT_TRUE(src.enabled());

    // Without a game sound object it only switches its own source on.
    platform::SceneObject& bare = engine->scene().createObject("BarePanel");
    bare.setActive(false);
    // No gamesound is assigned here; opening the panel must get through that and leave it active.
    bare.addComponent<panelsound>();
    bare.setActive(true);
    EXPECT_TRUE(bare.activeSelf());
}

}  // namespace
