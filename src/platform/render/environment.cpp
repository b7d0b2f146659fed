// RenderEnvironment: the settings in use.
#include "platform/render/environment.h"

namespace platform {

// Filled by position, so this order must match the field order of EnvironmentSettings.
EnvironmentSettings RenderEnvironment::settings() const { return {skyTop, skyHorizon, fog, fogColor, fogStart, fogEnd}; }

EnvironmentSettings RenderEnvironment::current() {
    // Null when there is no environment to use.
    const RenderEnvironment* best = RenderWorld::instance().environments.latest();
    return best ? best->settings() : EnvironmentSettings{};
}

}  // namespace platform
