// The play-control behaviours the content may name.
#pragma once

namespace platform {
class Registry;
}

// Registers each of them once; a second call does nothing.
void registerPlaycontrolTypes(platform::Registry& registry);
