// MainMenu's statics: they outlive every scene.
#include "frontend/MainMenu.h"

bool MainMenu::gameplayback = false;
bool MainMenu::CheckExitPanel = false;
