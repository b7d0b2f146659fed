// Registration of the play-control behaviours.
#pragma once

namespace platform {
class Registry;
}

// Registers mygamemanager, TimeController, missions, failcall and panelsound with the registry.
void registerPlaycontrolTypes(platform::Registry& registry);
