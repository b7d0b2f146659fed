// Registration of the character shop, settings, rating and promotion behaviours.
#pragma once

namespace platform {
class Registry;
}

// Registers gunselection, settingscript, feedback and crosspromoz with the registry.
void registerShopTypes(platform::Registry& registry);
