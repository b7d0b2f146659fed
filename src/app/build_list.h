// The scene build list: splash (0), "mainmenu" (1), "gameplay" (2).
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace app {

std::vector<platform::BuildListEntry> sceneBuildList();

}  // namespace app
