// The scene build list: the game loads scenes by these names and positions.
#include "app/build_list.h"

namespace app {

std::vector<platform::BuildListEntry> sceneBuildList() {
    return {
        {"splash", "scenes/splash.json"},
        {"mainmenu", "scenes/mainmenu.json"},
        {"gameplay", "scenes/gameplay.json"},
    };
}

}  // namespace app
