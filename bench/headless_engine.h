// The game's engine as a headless run builds it: the same systems in the same order
// (input, UI, physics, animation, audio without a device, rendering that culls and
// batches but draws nothing), an in-memory store, content from the source tree.
#pragma once

#include <memory>

#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_system.h"

namespace bench {

struct HeadlessEngine {
    platform::MemoryStore store;
    platform::ContentLibrary content{IRONSHIFT_SOURCE_CONTENT_DIR};
    std::unique_ptr<platform::Engine> engine;
    platform::InputSystem* input = nullptr;
    platform::UISystem* ui = nullptr;
    platform::PhysicsSystem* physics = nullptr;

    explicit HeadlessEngine(platform::PhysicsOptions physicsOptions = {}) {
        platform::EngineServices s;
        s.store = &store;
        engine = std::make_unique<platform::Engine>(content, s);
        input = &engine->addSystem(std::make_unique<platform::InputSystem>(false));
        ui = &engine->addSystem(std::make_unique<platform::UISystem>(input));
        ui->setScreenSize({1280, 720});
        physics = &engine->addSystem(std::make_unique<platform::PhysicsSystem>(physicsOptions));
        engine->addSystem(std::make_unique<platform::AnimationSystem>());
        engine->addSystem(std::make_unique<platform::AudioSystem>(false));
        engine->addSystem(std::make_unique<platform::RenderSystem>(nullptr));
    }
};

}  // namespace bench
