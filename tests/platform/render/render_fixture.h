// RenderFixture: the engine fixture with the render types registered and a headless RenderSystem.
#pragma once

#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "support/engine_fixture.h"

namespace testsupport {

class RenderFixture : public EngineFixture {
protected:
    platform::RenderSystem* render = nullptr;

    void SetUp() override {
        platform::registerRenderTypes(platform::Registry::instance());
        EngineFixture::SetUp();
        render = &engine->addSystem(std::make_unique<platform::RenderSystem>());
    }

    template <class T>
    T* component(const std::string& path) {
        platform::SceneObject* o = obj(path);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace testsupport
