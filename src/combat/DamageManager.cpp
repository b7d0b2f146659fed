// The player's shared hit points, kept across scene loads.
#include "combat/DamageManager.h"

int DamageManager::playerHP = 0;
