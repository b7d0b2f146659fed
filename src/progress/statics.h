// State that outlives a scene load. Each struct is named after the behaviour that owns the
// state and is a base of it, so `MainMenu::gameplayback` reads the same everywhere, while a
// lower layer (the gameplay scene's controllers) reaches it here without including the menu.
#pragma once

namespace statics {

struct MainMenu {
    static inline bool gameplayback = false;    // true: the menu opens on the level selection (after Next / Next1)
    static inline bool CheckExitPanel = false;  // the quit confirmation is open (from Quit until No)
};

struct levelselection {
    static inline int modeNumTemp = 0;  // mode of the highest unlocked level (0: 1-10, 1: 11-20, 2: 21-30, 3: 31+)
};

struct TimeController {
    static inline bool starttimer = false;  // the level's countdown runs only while true
};

struct DamageManager {
    static inline int playerHP = 0;  // the player's hit points, shared by every form; reset at level start
};

// Every static above by name, for a recording's checkpoint (a replay starts from their values):
// a new static is listed here too. `visit(name, bool&)` / `visit(name, int&)`.
template <class Visit>
void visitAll(Visit&& visit) {
    visit("MainMenu.gameplayback", MainMenu::gameplayback);
    visit("MainMenu.CheckExitPanel", MainMenu::CheckExitPanel);
    visit("levelselection.modeNumTemp", levelselection::modeNumTemp);
    visit("TimeController.starttimer", TimeController::starttimer);
    visit("DamageManager.playerHP", DamageManager::playerHP);
}

}  // namespace statics
