// One list of every component type the content may name.
#include "app/type_registry.h"

#include "platform/animation/animator.h"
#include "platform/content/registry.h"
#include "platform/paths/waypoint_path.h"
#include "platform/physics/physics_system.h"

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
    // Game behaviour types.
}

}  // namespace app
