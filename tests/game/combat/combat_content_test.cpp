// The fighting as the gameplay scene authors it (content/scenes/gameplay.json): every form's
// weapons, hit points and fire control, the projectile templates with the values they rely
// on, the breakable buildings and their debris, and the coin pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/type_registry.h"
#include "combat/BuildingDamage.h"
#include "combat/BuildingDisable.h"
#include "combat/Damage.h"
#include "combat/Damage1.h"
#include "combat/DamageManager.h"
#include "combat/DeadTime.h"
#include "combat/DrillerDamage.h"
#include "combat/WeaponController.h"
#include "combat/WeaponLauncher.h"
#include "combat/WeaponScript.h"
#include "combat/level_link.h"
#include "combat/weapons.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_system.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

using platform::SceneObject;

namespace {

// Boots the real gameplay scene on a full set of systems, runs one frame, and leaves the tests to
// look objects up by path. Forms are reached through shown(), which needs that running scene, and
// projectiles through copyOf(), which draws on a separate reading of the same file. A fatal
// failure in SetUp keeps the test body from running, so bodies can rely on a started scene.
class GameplayContent : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        app::registerAllTypes();
        // Set before the scene starts, so whatever reads the chosen level during start-up finds
        // level 1.
        store.setInt("selectedlevel", 1);
        // The UI system is handed a pointer to this input system, so the input system has to be
        // added first and stay with the engine.
        auto& input = engine->addSystem(std::make_unique<platform::InputSystem>(false));
        engine->addSystem(std::make_unique<platform::UISystem>(&input));
        engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        parsed = content.parseFile("scenes/gameplay.json");
        ASSERT_EQ(parsed->error, "");
        std::string error;
        ASSERT_TRUE(engine->startWithParsed("gameplay", parsed, &error)) << error;
        // One frame, so the objects that are active from the outset have been created and updated
        // before a test looks at them.
        step(1);
    }

    std::shared_ptr<platform::ParsedScene> parsed;

    std::shared_ptr<platform::ParsedScene> templates;  // a second, unbuilt reading of the file

    // Finds a template by name. The file is read and checked on the first call only, and later
    // calls in the same test reuse that reading. An unknown name records a failure with the
    // library's error text and yields an empty reference instead of stopping the test.
    platform::TemplateRef templateNamed(const std::string& name) {
        if (!templates) {
            templates = content.parseFile("scenes/gameplay.json");
            EXPECT_EQ(content.check(*templates), "");
        }
        std::string error;
        const platform::Template* t = content.findTemplate(name, templates.get(), &error);
        EXPECT_NE(t, nullptr) << name << ": " << error;
        return platform::TemplateRef(t);
    }
    // A copy of a template, placed at the origin.
    SceneObject* copyOf(const std::string& name) {
        // Placed 50 units up the y axis with no rotation, since glm's quaternion takes w first. A
        // failed copy only records a failure, so the caller gets null back.
        SceneObject* o = platform::instantiate(templateNamed(name), glm::vec3(0, 50, 0), glm::quat(1, 0, 0, 0));
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // A form shown, so its behaviours are created and started as in play.
    SceneObject* shown(const std::string& path) {
        // The lookup also finds hidden objects, which is what lets a form be switched on here. A
        // wrong path records a failure and returns null after the frame, so a caller should assert
        // on the result before using it.
        SceneObject* o = obj(path);
        EXPECT_NE(o, nullptr) << path;
        if (o) o->setActive(true);
        step(1);
        return o;
    }
};

// ---------------------------------------------------------------- forms

struct FormCase {
    const char* label;
    const char* form;
    // The exact length of WeaponLists. Zero means the form must have no WeaponController at all.
    int launchers;
    const char* control;  // the fire control, from the UI root
    const char* hint;     // what it shows
    // Compared with TouchButton::key when hold is true and with Button::hotkey when it is false.
    const char* key;
    const char* pad;
    bool hold;            // hold-to-fire (TouchButton) or an animated shot (Button)
};

class FormWeapons : public GameplayContent, public ::testing::WithParamInterface<FormCase> {};

// Checks the form itself first, then the launchers if it has any, and last the control named in
// the row. Forms with two rows have their first two parts checked twice, which is harmless because
// nothing here changes them.
TEST_P(FormWeapons, ArmedWithHitPointsAndAFireControlShowingItsKey) {
    const FormCase& c = GetParam();
    SceneObject* form = shown(c.form);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->compareTag("Player"));

    // Its share of the player's hit points: the HUD bar, hit sounds, a wreck, burning held back.
    auto* dm = form->getComponent<DamageManager>();
    ASSERT_NE(dm, nullptr);
    // Compares addresses, so the form must point at the very slider on the HUD; another slider
    // with the same settings would not do.
    EXPECT_EQ(dm->healthbar.get(), obj("/UI/HUD/HealthPanel/HealthBar")->getComponent<platform::Slider>());
    EXPECT_FALSE(dm->HitSound.empty());
    EXPECT_TRUE(static_cast<bool>(dm->Effect));
    ASSERT_NE(dm->OnFireParticle.get(), nullptr);
    // The flag covers what the scene authors, the next line what is true after the form has been
    // live for a frame. A fire that was started by something else would pass the first and fail
    // the second.
    EXPECT_FALSE(dm->OnFireParticle->playOnAwake);
    EXPECT_FALSE(dm->OnFireParticle->isPlaying());

    auto* wc = form->getComponent<WeaponController>();
    if (c.launchers == 0) {
        EXPECT_EQ(wc, nullptr) << "its weapon is its smash";
    } else {
        ASSERT_NE(wc, nullptr);
        EXPECT_EQ(static_cast<int>(wc->WeaponLists.size()), c.launchers);
    }
    // Skipped for the form without launchers, whose controller has just been found to be null.
    if (wc) {
        EXPECT_EQ(wc->TargetTag, (std::vector<std::string>{"Enemy", "TrafficCar", "Extra"}));
        for (const auto& l : wc->WeaponLists) {
            // An empty slot in the list ends the test here, before the lines below follow the
            // reference.
            ASSERT_TRUE(l);
            EXPECT_FALSE(l->object().activeSelf()) << "launchers start hidden";
            EXPECT_TRUE(l->showCrosshair);
            EXPECT_TRUE(static_cast<bool>(l->projectile)) << l->object().path();
        }
    }

    SceneObject* control = obj(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    // A held control sends two operations, WStart on press and WExit on release, and each list
    // must hold exactly one entry. A missing release entry would leave nothing to end the fire,
    // and a doubled press entry would start it twice.
    if (c.hold) {
        auto* b = control->getComponent<platform::TouchButton>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->hintLabel(), c.hint);
        EXPECT_EQ(b->key, c.key);
        EXPECT_EQ(b->altKey, "mouse left");
        EXPECT_EQ(b->padButton, c.pad);
        ASSERT_EQ(b->onPress.size(), 1u);
        EXPECT_EQ(b->onPress[0].op, "WStart");
        ASSERT_EQ(b->onRelease.size(), 1u);
        EXPECT_EQ(b->onRelease[0].op, "WExit");
    } else {
        auto* b = control->getComponent<platform::Button>();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->showHint);
        EXPECT_EQ(b->hintLabel(), c.hint);
        EXPECT_EQ(b->hotkey, c.key);
        EXPECT_EQ(b->padButton, c.pad);
    }
}

// gtest accepts only letters, digits and underscores in a case name, and these labels contain
// spaces, so the names go through NameFromLabel.
INSTANTIATE_TEST_SUITE_P(
    Each, FormWeapons,
    ::testing::Values(
        FormCase{"robot gun", "/Player/robot", 1, "/UI/GameplayControls/RobotControls/Fire", "[J]", "j", "righttrigger", true},
        FormCase{"car missile", "/Player/car", 2, "/UI/GameplayControls/CarControls/Missile", "[J]", "j", "righttrigger", false},
        FormCase{"car second missile", "/Player/car", 2, "/UI/GameplayControls/CarControls/Missile2", "[K]", "k", "lefttrigger",
                 false},
        FormCase{"flying car guns", "/Player/flyingcar", 2, "/UI/GameplayControls/FlyingCarControls/Fire", "[J]", "j",
                 "righttrigger", true},
        FormCase{"flying car weapon switch", "/Player/flyingcar", 2, "/UI/GameplayControls/FlyingCarControls/SwitchWeapon",
                 "[E]", "e", "y", false},
        FormCase{"tiger smash", "/Player/dino", 0, "/UI/GameplayControls/TigerControls/Smash", "[E]", "e", "b", false}),
    testsupport::NameFromLabel{});

// Drives WStart and WExit directly, the same two operations the robot's fire control sends, and
// reads the animators two frames after each call.
TEST_F(GameplayContent, TheRobotsBarrelsSpinAndItsWingsSpreadOnlyWhileItFires) {
    SceneObject* robot = shown("/Player/robot");
    auto* wc = robot->getComponent<WeaponController>();
    ASSERT_EQ(wc->guntorotate.size(), 1u);
    platform::Animator* barrels = wc->guntorotate[0].get();
    ASSERT_NE(barrels, nullptr);
    EXPECT_FALSE(barrels->enabled()) << "still at rest";
    platform::Animator* wings = wc->mechwing.get();
    ASSERT_NE(wings, nullptr);
    // The wings need an animator of their own. If they shared the one on the robot's root,
    // entering firewingson would replace the Grounded state that must still be current while
    // firing.
    EXPECT_NE(wings, robot->getComponent<platform::Animator>()) << "not the walk's animator";
    EXPECT_TRUE(wings->hasState("firewingson"));
    EXPECT_TRUE(wings->hasState("firewingsoff"));
    EXPECT_EQ(wings->currentStateName(), "folded");

    wc->WStart(true);
    step(2);
    EXPECT_TRUE(barrels->enabled());
    EXPECT_EQ(wings->currentStateName(), "firewingson");
    EXPECT_EQ(robot->getComponent<platform::Animator>()->currentStateName(), "Grounded") << "the walk goes on";
    wc->WExit(false);
    step(2);
    EXPECT_FALSE(barrels->enabled());
    EXPECT_EQ(wings->currentStateName(), "firewingsoff");
}

TEST_F(GameplayContent, TheCarsRacksAreItsThreeWeaponModelsWithTheRestPodShown) {
    SceneObject* car = shown("/Player/car");
    auto* w = car->getComponent<weapons>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->guns.size(), 3u);
    EXPECT_FALSE(w->guns[0]->activeSelf());
    EXPECT_FALSE(w->guns[1]->activeSelf());
    EXPECT_TRUE(w->guns[2]->activeSelf()) << "model 2 at rest";
    ASSERT_EQ(w->firebuttons.size(), 2u);
    EXPECT_EQ(w->firebuttons[0].get(), obj("/UI/GameplayControls/CarControls/Missile"));
    EXPECT_EQ(w->firebuttons[1].get(), obj("/UI/GameplayControls/CarControls/Missile2"));
    // The first missile also goes with a mouse press on the world, through a hidden second button.
    SceneObject* alt = obj("/UI/GameplayControls/CarControls/Missile/AltKey");
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->getComponent<platform::Button>()->hotkey, "mouse left");
    EXPECT_FALSE(alt->getComponent<platform::Button>()->showHint);

    // Each shot state lets its own launcher go with "true", half-way through.
    auto* anim = car->getComponent<platform::Animator>();
    ASSERT_NE(anim, nullptr);
    const platform::AnimatorController* ctrl = anim->runtimeController();
    ASSERT_NE(ctrl, nullptr);
    // Pairs a state with the event its clip must raise: shoot with Weaponanim, shoot1 with
    // Weaponanim1. Swapping the two would let the wrong launcher go.
    for (const auto& [state, event] : {std::pair{"shoot", "Weaponanim"}, std::pair{"shoot1", "Weaponanim1"}}) {
        const platform::AnimState* s = ctrl->state(state);
        ASSERT_NE(s, nullptr) << state;
        // A state stores only the name of its clip, so the clip itself is looked up in the same
        // controller.
        const platform::AnimClip* clip = ctrl->clip(s->clip);
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->events.size(), 1u);
        EXPECT_EQ(clip->events[0].function, event);
        // The argument must be the text "true", not a boolean. std::get throws when the variant
        // holds another type, so a boolean in the content fails the test as well.
        EXPECT_EQ(std::get<std::string>(clip->events[0].argument), "true");
    }
    // The reloading clip goes on each launcher's own source.
    for (const auto& l : car->getComponent<WeaponController>()->WeaponLists) {
        EXPECT_EQ(l->reloadSound, "reload");
        // Looked up on the launcher's object, so a source on the car's root does not count.
        EXPECT_NE(l->object().getComponent<platform::AudioSource>(), nullptr);
    }
}

TEST_F(GameplayContent, TheTigersSmashZoneComesOutWithItsBodyEffect) {
    SceneObject* effect = obj("/Player/dino/BodyEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->activeSelf());
    // Found although its parent is hidden, because lookup by path does not depend on the active
    // flag. The zone is a child of the effect, so switching BodyEffect on or off takes the zone
    // with it.
    SceneObject* zone = obj("/Player/dino/BodyEffect/SmashZone");
    ASSERT_NE(zone, nullptr);
    EXPECT_NE(zone->getComponent<DrillerDamage>(), nullptr);
    auto* collider = zone->getComponent<platform::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger()) << "DrillerDamage hears collisions";
}

// ---------------------------------------------------------------- projectiles

TEST_F(GameplayContent, BulletsHitDirectlyAndGoOffByThemselvesWhenTheyMiss) {
    SceneObject* b = copyOf("bullet");
    auto* d = b->getComponent<Damage>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->Explosive);
    // The cast is needed because inside the class Damage the name Damage means the class itself
    // and hides the inherited field. Going through DamageBase reaches the number.
    EXPECT_EQ(static_cast<DamageBase*>(d)->Damage, 40);
    EXPECT_GT(d->TimeActive, 0.0f);
    EXPECT_TRUE(static_cast<bool>(d->Effect));
    EXPECT_NE(b->getComponent<platform::Rigidbody>(), nullptr);
}

TEST_F(GameplayContent, MissilesExplodeWithTheDefaultRadiusAndForceAndLeaveTheirTrail) {
    SceneObject* m = copyOf("missile");
    auto* d = m->getComponent<Damage>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Explosive);
    EXPECT_FLOAT_EQ(d->ExplosionRadius, 20.0f);
    EXPECT_FLOAT_EQ(d->ExplosionForce, 1000.0f);
    EXPECT_FLOAT_EQ(d->DestryAfterDuration, 10.0f);
    EXPECT_GT(d->TimeActive, 0.0f) << "a self-timer";
    ASSERT_NE(d->DestroyAfterObject.get(), nullptr);
    // The reference has to lead to the copy's own child. If it still led to an object outside the
    // copy, several missiles in flight would share one trail.
    EXPECT_TRUE(d->DestroyAfterObject->isDescendantOf(m));
    EXPECT_NE(d->DestroyAfterObject->getComponent<platform::ParticleSystem>(), nullptr) << "a smoke trail";
    EXPECT_TRUE(static_cast<bool>(d->Effect));
}

TEST_F(GameplayContent, RocketsSpinAndBurstWithABlastThatSparesThePlayer) {
    SceneObject* r = copyOf("rocket");
    auto* ws = r->getComponent<WeaponScript>();
    ASSERT_NE(ws, nullptr);
    EXPECT_TRUE(ws->activated);
    EXPECT_GT(ws->rotationSpeed, 0.0f);
    SceneObject* blast = ws->explosion.get();
    ASSERT_NE(blast, nullptr);
    // The blast is part of the rocket from the start but hidden, so its Damage1 is not live while
    // the rocket flies.
    EXPECT_FALSE(blast->activeSelf());
    auto* d1 = blast->getComponent<Damage1>();
    ASSERT_NE(d1, nullptr);
    EXPECT_TRUE(d1->Explosive);
    EXPECT_GT(d1->ExplosionRadius, 0.0f);
    EXPECT_NE(r->getComponent<DeadTime>(), nullptr) << "it does not remove itself";
}

TEST_F(GameplayContent, TheEnemyRoundIsADamage1DirectHit) {
    SceneObject* e = copyOf("enemybullet");
    auto* d1 = e->getComponent<Damage1>();
    ASSERT_NE(d1, nullptr);
    EXPECT_TRUE(d1->HitedActive) << "collisions count";
    EXPECT_FALSE(d1->Explosive);
    EXPECT_NE(e->getComponent<DeadTime>(), nullptr);
}

// ---------------------------------------------------------------- buildings and the pop-up

TEST_F(GameplayContent, EveryBuildingBreaksIntoTenFallingPiecesWithItsRoof) {
    const auto buildings = engine->scene().findAllWithTag("building");
    // Also guards the loop below: if the tag search found nothing, the loop would run zero times
    // and the test would pass without checking a building.
    ASSERT_GE(buildings.size(), 60u);
    for (SceneObject* b : buildings) {
        SCOPED_TRACE(b->path());
        auto* bd = b->getComponent<BuildingDamage>();
        ASSERT_NE(bd, nullptr);
        // Copied from the reference the live building holds, so this checks what that building
        // would really break into. No frame is stepped inside the loop, so the pieces do not move
        // or collide before they are destroyed.
        SceneObject* debris = platform::instantiate(bd->BuildingParts, glm::vec3(0), glm::quat(1, 0, 0, 0));
        ASSERT_NE(debris, nullptr);
        EXPECT_NE(debris->getComponent<BuildingDisable>(), nullptr);
        EXPECT_EQ(debris->getComponentsInChildren<platform::Rigidbody>(false).size(), 10u);
        engine->scene().destroy(*debris);
        // Its roof and the fans mounted on the roof ride on it (they go and come back with it).
        for (SceneObject* c : b->children())
            EXPECT_TRUE(c->name() == b->name() + "Roof" || c->name() == "FanMount" || c->name() == "SmashMark")
                << c->name() << ": only its roof, rooftop fans and a level's mark ride on it";
    }
    // The reverse check: a roof lying beside its building instead of under it would escape the
    // loop above, but it shows up here as a child without the building tag.
    for (SceneObject* c : obj("/Env/Buildings")->children())
        EXPECT_TRUE(c->compareTag("building")) << c->path() << ": a roof left behind";
}

TEST_F(GameplayContent, TheCoinPopUpIsAHudCanvasThatHidesItself) {
    combat::LevelLink* level = combat::levelLink(engine->scene());
    ASSERT_NE(level, nullptr);
    SceneObject* popup = level->coinPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_NE(popup->getComponent<platform::Canvas>(), nullptr);
    popup->setActive(true);
    // Sixty frames end before the 1.6 s are over and a hundred and twenty end after them, so the
    // two checks enclose the moment without depending on the exact frame.
    step(60);
    EXPECT_TRUE(popup->activeSelf());
    step(60);
    EXPECT_FALSE(popup->activeSelf()) << "gone 1.6 s after it showed";
    // The second showing matters because one pop-up serves all kills. Hiding it must leave it fit
    // to be switched on again.
    popup->setActive(true);
    step(2);
    EXPECT_TRUE(popup->activeSelf()) << "and shows again for the next kill";
}

}  // namespace
