// Registration of the advert pacing panel.
#pragma once

namespace platform {
class Registry;
}

// Registers panelDelay with the registry.
void registerPacingTypes(platform::Registry& registry);
