// The combat behaviours the content may name.
#pragma once

namespace platform {
class Registry;
}

// Registers each of them once; a second call does nothing.
void registerCombatTypes(platform::Registry& registry);
