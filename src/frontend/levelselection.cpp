// levelselection: progress repair, mode and level locks, and the saved choice of level.
#include "frontend/levelselection.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/services/analytics.h"
#include "platform/services/log.h"
#include "platform/ui/button.h"
#include "platform/ui/tweens.h"
#include "progress/savedkeys.h"
#include "progress/analytics_events.h"
#include "platform/core/list_entry.h"
#include "progress/buttonclick.h"
#include "progress/levelrecords.h"

// Shows which modes and levels are open and saves the level picked. Each opening first brings the
// saved highest unlocked level into the range of the level buttons, then derives the mode from it,
// opens the modes, selects that level and finally draws locks and stars. The drawing reads
// selectedlevel, so the selection has to run before it. The mode number is set before the
// selection because the analytics event name contains it.
void levelselection::registerType(platform::Registry& r) {
    // ModeChecker is private; its address can be taken here because registerType is a member of
    // the class. An authored selectedlevel lasts until the panel opens, when the saved unlocked
    // level replaces it.
    r.add<levelselection>("levelselection")
        .field("levels", &levelselection::levels)
        .field("selectedlevel", &levelselection::selectedlevel)
        .field("buttonSound", &levelselection::buttonSound)
        .field("lvlselection", &levelselection::lvlselection)
        .field("seasonselection", &levelselection::seasonselection)
        .field("modes", &levelselection::modes)
        .field("modelocks", &levelselection::modelocks)
        .field("levelstars", &levelselection::levelstars)
        .op("selected_level", &levelselection::selected_level)
        .op("modeselected", &levelselection::modeselected)
        .op("afterseason", &levelselection::afterseason)
        .op("ModeChecker", &levelselection::ModeChecker);
}


namespace {

// Element index of list, or null with one warning when the content has no such element.
platform::SceneObject* element(const std::vector<platform::ObjectRef>& list, int index, const char* what) {
    return platform::objectAt(list, index, "levelselection", what);
}

void setInteractable(platform::SceneObject& o, bool on) {
    if (platform::Button* b = o.getComponent<platform::Button>()) b->setInteractable(on);
}

void setTween(platform::SceneObject& o, bool on) {
    if (platform::ScaleTween* t = o.getComponent<platform::ScaleTween>()) t->setEnabled(on);
}

// A missing child is reported and skipped, so a button built with fewer children still gets its
// other updates.
void setChildActive(platform::SceneObject& o, std::size_t child, bool on) {
    if (platform::SceneObject* c = o.child(child))
        c->setActive(on);
    else
        platform::diag::warn("levelselection", "\"" + o.name() + "\" has no child " + std::to_string(child));
}

}  // namespace

// Ten levels to a mode, with the last mode open-ended: 10 gives 0, 11 gives 1, 30 gives 2, and 31
// or more gives 3. Zero and below also give 0.
int levelselection::modeOf(int u) {
    if (u <= 10) return 0;
    if (u <= 20) return 1;
    if (u <= 30) return 2;
    return 3;
}

void levelselection::onEnable() {
    progress::logEvent("Mode_Selection_Show");
    progress::logEvent("Level_Selection_Show");
    if (seasonselection) seasonselection->setActive(true);
    platform::engine().setTimeScale(1.0);
    // Only an edited store or a shorter level grid can put the progress out of range.
    if (savedkeys::getInt(savedkeys::unlockedlevels) <= 0) savedkeys::setInt(savedkeys::unlockedlevels, 1);
    // The cap keeps selectedlevel - 1 a usable index into levels: with 30 buttons, a saved 35
    // becomes 30. Empty entries count as buttons too.
    const int buttons = static_cast<int>(levels.size());
    if (savedkeys::getInt(savedkeys::unlockedlevels) > buttons) savedkeys::setInt(savedkeys::unlockedlevels, buttons);
    const int u = savedkeys::getInt(savedkeys::unlockedlevels);
    modeNumTemp = modeOf(u);
    ModeChecker(modeNumTemp);
    selectedlevel = u;
    selected_level(u);
    afterseason();
}

void levelselection::onDisable() {
    // The next opening starts from the mode chooser again.
    if (seasonselection) seasonselection->setActive(false);
    if (lvlselection) lvlselection->setActive(false);
}

void levelselection::ModeChecker(int num) {
    // Runs up to and including num, so 2 opens modes 0, 1 and 2. Modes above num are left as they
    // stand; nothing here locks them again.
    for (int m = 0; m <= num; ++m) {
        if (platform::SceneObject* mode = element(modes, m, "mode")) setInteractable(*mode, true);
        if (platform::SceneObject* lock = element(modelocks, m, "mode lock")) lock->setActive(false);
    }
    if (platform::SceneObject* current = element(modes, num, "mode")) {
        setTween(*current, true);
        setChildActive(*current, 1, true);
    }
}

void levelselection::selected_level(int lvl) {
    click();
    selectedlevel = lvl;
    savedkeys::setInt(savedkeys::selectedlevel, lvl);
    // Every button's tween is stopped and its scale put back to 1 before the chosen one starts, so
    // the previous choice doesn't stay enlarged or keep moving.
    for (const platform::ObjectRef& level : levels) {
        if (!level) continue;
        setTween(*level, false);
        level->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (platform::SceneObject* chosen = element(levels, selectedlevel - 1, "level button")) setTween(*chosen, true);
    progress::logEvent("Level_Selected_M_" + std::to_string(modeNumTemp) + "_L_" + std::to_string(lvl));
}

// The limit is selectedlevel, not the saved unlocked level, which is why both callers here select
// the highest unlocked level first. With selectedlevel 3, indices 0 to 2 open and index 3 onwards
// shows its lock.
void levelselection::afterseason() {
    for (std::size_t k = 0; k < levels.size(); ++k) {
        platform::SceneObject* level = levels[k].get();
        if (!level) continue;
        const bool open = static_cast<int>(k) < selectedlevel;
        setInteractable(*level, open);
        setChildActive(*level, 0, !open);
        setTween(*level, false);
    }
    if (platform::SceneObject* chosen = element(levels, selectedlevel - 1, "level button")) {
        setTween(*chosen, true);
        setChildActive(*chosen, 2, true);
    }
    showStars();
}

void levelselection::showStars() {
    for (std::size_t k = 0; k < levelstars.size(); ++k) {
        platform::SceneObject* row = levelstars[k].get();
        if (!row) continue;
        // The records count levels from 1, hence k + 1. A locked level reads as 0 stars, which
        // hides its whole row.
        const int stars = static_cast<int>(k) < selectedlevel ? levelrecords::stars(static_cast<int>(k) + 1) : 0;
        row->setActive(stars > 0);
        // With 2 stars, the lit images of stars 0 and 1 go on and those of the rest go off, so a
        // reused row carries nothing over.
        for (int i = 0; i < levelrecords::kMaxStars; ++i)
            if (platform::SceneObject* star = row->child(static_cast<std::size_t>(i))) setChildActive(*star, 0, i < stars);
    }
}

void levelselection::modeselected() {
    if (seasonselection) seasonselection->setActive(false);
    // Relies on the range repair done when the panel opened; the saved value is used here as it
    // is.
    selected_level(savedkeys::getInt(savedkeys::unlockedlevels));
    afterseason();
}

void levelselection::click() { progress::playClick(*this, buttonSound); }
