// MotorFixture: physics, animation and input systems over the engine fixture, with
// the motor types registered and helpers to feed the stick, keys and buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/type_registry.h"
#include "combat/register.h"
#include "level/register.h"
#include "platform/content/registry.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_fixture.h"
#include "platform/services/log.h"
#include "progress/control_actions.h"

namespace motortest {

class MotorFixture : public physicstest::PhysicsFixture {
protected:
    platform::InputSystem* input = nullptr;
    std::vector<std::string> warnings;  // "tag: message" of every warning while the test runs

    void SetUp() override {
        app::registerAllTypes();
        registerCombatTypes(platform::Registry::instance());
        registerLevelTypes(platform::Registry::instance());
        PhysicsFixture::SetUp();
        input = &engine->addSystem(std::make_unique<platform::InputSystem>(false));
        input->setBindings(platform::InputBindings(controlactions::defaults()));  // the game's keys, as the app binds them
        platform::diag::setObserver([this](platform::diag::Severity, std::string_view tag, std::string_view message) {
            warnings.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        platform::diag::setObserver(nullptr);
        PhysicsFixture::TearDown();
    }

    int warningsTagged(const std::string& tag) const {
        int n = 0;
        for (const std::string& w : warnings)
            if (w.rfind(tag + ":", 0) == 0) ++n;
        return n;
    }

    void stick(float h, float v) {
        input->setTouchAxis("Horizontal", platform::kTouchBase, h);
        input->setTouchAxis("Vertical", platform::kTouchBase, v);
    }
    // Takes effect at the next frame's start, like a real key.
    void key(const std::string& name, bool down) { input->queueKey(name, down); }
};

}  // namespace motortest
