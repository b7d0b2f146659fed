// Light: which light is in use.
#include "platform/render/light.h"

namespace platform {

Light* Light::main() { return RenderWorld::instance().lights.latest(); }

}  // namespace platform
