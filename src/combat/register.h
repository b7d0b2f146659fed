// The combat layer's component types, as the content names them.
#pragma once

namespace platform {
class Registry;
}

void registerCombatTypes(platform::Registry& r);
