// Registration of the front-end behaviours.
#pragma once

namespace platform {
class Registry;
}

// Registers LoadSplash, MainMenu and levelselection with the registry.
void registerFrontendTypes(platform::Registry& registry);
