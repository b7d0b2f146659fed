// DamageManager: hit points, hit feedback and the death paths.
#include "combat/DamageManager.h"
