// RenderWorld: the one instance of the live render lists.
#include "platform/render/render_world.h"

namespace platform {

RenderWorld& RenderWorld::instance() {
    static RenderWorld world;
    return world;
}

}  // namespace platform
