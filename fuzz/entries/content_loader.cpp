// Content as the game loads a scene: parse, check, build, then two frames of the built scene
// with the systems that act on it.
#include <memory>
#include <string>

#include "app/type_registry.h"
#include "entries.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/services/network.h"
#include "platform/services/url.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui_system.h"

namespace fuzz {

// Feeds the bytes as scene text through parsing and engine start, with services held in memory or
// recorded. A scene that starts is stepped for two frames, so the systems act on what was built; a
// refused one must give a one-line message that begins with the file name. Everything but the type
// registration is built anew for each input, so no scene or store carries over to the next.
int contentLoader(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once per process, however many inputs follow.
    static const bool ready = [] {
        app::registerAllTypes();
        platform::DebugLog::disableForGood();  // behaviours' chatter, not findings
        return true;
    }();
    (void)ready;
    // The engine is handed pointers to these services, so they are declared before it and outlive
    // it.
    platform::MemoryStore store;
    platform::RecordingAnalytics analytics;
    platform::RecordingAdService ads;
    platform::FixedNetworkService network{platform::Reachability::LocalNetwork};
    platform::RecordingUrlOpener urls;
    platform::AppControl app;
    platform::ContentLibrary content(IRONSHIFT_SOURCE_CONTENT_DIR);  // shipped templates and animators
    platform::EngineServices s;
    s.store = &store;
    s.analytics = &analytics;
    s.ads = &ads;
    s.network = &network;
    s.url = &urls;
    s.app = &app;
    platform::Engine engine(content, s);
    auto& input = engine.addSystem(std::make_unique<platform::InputSystem>(false));
    engine.addSystem(std::make_unique<platform::UISystem>(&input));
    engine.addSystem(std::make_unique<platform::PhysicsSystem>());
    engine.addSystem(std::make_unique<platform::AnimationSystem>());
    engine.addSystem(std::make_unique<platform::AudioSystem>(false));

    // The length is passed explicitly, so NUL bytes in the input reach the parser instead of
    // ending the text.
    auto parsed = content.parseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    std::string error;
    if (engine.startWithParsed("fuzz", parsed, &error)) {
        engine.stepFrames(2, 1.0 / 60.0);
    } else {
        if (error.empty()) broken("a refused scene comes with a message");
        if (error.find('\n') != std::string::npos) broken("a refusal is one line");
        // rfind from position 0 can match only at the very start, so this tests for a prefix.
        if (error.rfind("fuzz.json", 0) != 0) broken("a refusal names the file first");
    }
    return 0;
}

}  // namespace fuzz
