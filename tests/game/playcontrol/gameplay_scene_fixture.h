// GameplaySceneFixture: the real gameplay scene (content/scenes/gameplay.json) in process,
// with the systems the game runs it with (no window, no audio device), a level chosen through
// the store as the menu would, and its mission started as the briefing's Start button does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/type_registry.h"
#include "level/levelmanager.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/ui_system.h"
#include "playcontrol/TimeController.h"
#include "playcontrol/mygamemanager.h"
#include "progress/control_actions.h"
#include "progress/savedkeys.h"
#include "support/engine_fixture.h"

namespace gameplaytest {

class GameplaySceneFixture : public testsupport::EngineFixture {
protected:
    platform::UISystem* ui = nullptr;
    platform::InputSystem* input = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        app::registerAllTypes();
        input = &engine->addSystem(std::make_unique<platform::InputSystem>(false));
        input->setBindings(platform::InputBindings(controlactions::defaults()));  // the game's keys, as the app binds them
        ui = &engine->addSystem(std::make_unique<platform::UISystem>(input));
        engine->addSystem(std::make_unique<platform::PhysicsSystem>());
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        TimeController::starttimer = false;
    }
    void TearDown() override {
        TimeController::starttimer = false;
        EngineFixture::TearDown();
    }

    // Opens the gameplay scene on `level` (one frame: every start has run).
    void open(int level) {
        store.setInt(savedkeys::selectedlevel, level);
        store.setInt(savedkeys::unlockedlevels, level);
        std::string error;
        ASSERT_TRUE(engine->startWith("gameplay", &error)) << error;
        step(1);
    }
    // Opens it and presses the briefing's Start.
    void play(int level) {
        open(level);
        manager().getComponent<mygamemanager>()->Startmission();
        step(1);
    }

    platform::SceneObject& manager() { return *engine->scene().findWithTag("manager"); }
    levelmanager& lm() { return *manager().getComponent<levelmanager>(); }
    // The form the player drives now.
    platform::SceneObject* form() { return lm().currentplayer.get(); }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace gameplaytest
