// MainMenu's process-wide statics, which the gameplay scene sets before it leaves.
// The main menu itself reads them when it opens.
#pragma once

class MainMenu {
public:
    static bool gameplayback;    // true: the menu opens on the level selection (after Next / Next1)
    static bool CheckExitPanel;  // the quit confirmation was left open
};
