// levelselection: the main menu's mode and level selection panel. Repairs the saved progress
// when it opens, opens the modes and levels up to the highest unlocked level, and saves the
// chosen level. Its mode number lives for the whole process so the gameplay scene can name
// its analytics events.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "progress/statics.h"

namespace platform {
class Registry;
}

class levelselection : public platform::Component, public statics::levelselection {
public:
    // modeNumTemp: statics::levelselection.

    std::vector<platform::ObjectRef> levels;     // level buttons; [k-1] is level k (child 0 lock, child 2 marker)
    int selectedlevel = 0;                       // the chosen level, 1-based (state)
    std::string buttonSound;                     // click of a level selection
    platform::ObjectRef lvlselection;            // level grid sub-panel
    platform::ObjectRef seasonselection;         // mode chooser sub-panel
    std::vector<platform::ObjectRef> modes;      // mode buttons; [m] is mode m (child 1 current-mode marker)
    std::vector<platform::ObjectRef> modelocks;  // lock overlay of each mode button
    // Optional: the stars row of each level button ([k-1] level k); its child i is star i + 1,
    // whose first child is the lit star. Shown on open levels that were won.
    std::vector<platform::ObjectRef> levelstars;

    // Chooses level lvl (1-based) and saves it.
    void selected_level(int lvl);
    // A mode button: closes the chooser and preselects the highest unlocked level.
    void modeselected();
    // Opens levels up to the chosen one and locks the rest.
    void afterseason();

    // The mode of highest unlocked level u.
    static int modeOf(int u);

    void onEnable() override;
    void onDisable() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);

private:
    // Opens and highlights the mode buttons up to num.
    void ModeChecker(int num);
    // Plays the click through this object's audio source.
    void click();
    // Shows each open level's saved stars on its button.
    void showStars();
};
