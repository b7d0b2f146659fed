// The player's shared hit points: one value for every form of the player.
#pragma once

class DamageManager {
public:
    // Hit points of the player, shared by all forms; the level controller resets it at level start.
    static int playerHP;
};
