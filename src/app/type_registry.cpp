// One list of every component type the content may name.
#include "app/type_registry.h"

#include "platform/content/registry.h"

namespace app {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    [[maybe_unused]] platform::Registry& r = platform::Registry::instance();
    // Engine component types.
    // Game behaviour types.
}

}  // namespace app
