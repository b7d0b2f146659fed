// levelset: off at the start of every level it does not list.
#include "level/levelset.h"

#include <algorithm>
#include <string>

#include "level/levelmanager.h"
#include "platform/content/registry.h"
#include "platform/core/scene_object.h"
#include "platform/services/log.h"

void levelset::registerType(platform::Registry& r) { r.add<levelset>("levelset").field("levels", &levelset::levels); }

namespace {
constexpr const char* kTag = "levelset";
}

bool levelset::playsIn(int level) const { return std::find(levels.begin(), levels.end(), level) != levels.end(); }

void levelset::onStart() {
    const levelmanager* lm = levelmanager::instance.get();
    // Without a level to go by the object is left as authored, and that is said once.
    if (!lm) {
        platform::diag::warn(kTag, "'" + object().path() + "' found no level controller; it stays as authored");
        return;
    }
    if (lm->selectedlevel <= 0) {
        platform::diag::warn(kTag, "'" + object().path() +
                                       "' started before the level controller read the level (in a scene file the "
                                       "manager comes first); it stays as authored");
        return;
    }
    if (!playsIn(lm->selectedlevel)) object().setActive(false);
}
