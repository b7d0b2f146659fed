// One list of every component type the content may name.
#include "app/type_registry.h"

#include "autoplay/register.h"
#include "combat/register.h"
#include "frontend/register.h"
#include "level/register.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/paths/waypoint_path.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_system.h"
#include "playcontrol/register.h"

namespace app {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    [[maybe_unused]] platform::Registry& r = platform::Registry::instance();
    // Engine component types.
    platform::registerPhysicsTypes(r);
    platform::registerPathTypes(r);
    platform::registerAnimationTypes(r);
    platform::registerRenderTypes(r);
    platform::registerUiTypes(r);
    platform::registerAudioTypes(r);
    // Game behaviour types, one list per layer.
    registerCombatTypes(r);
    registerLevelTypes(r);
    registerPlaycontrolTypes(r);
    registerAutoplayTypes(r);
    registerFrontendTypes(r);
}

}  // namespace app
