// The level selection's mode number, shared with the gameplay scene's event names.
#pragma once

// The menu itself fills this in when its panel opens (mode of the highest unlocked level);
// it lives for the whole process so the gameplay scene can name its analytics events.
class levelselection {
public:
    static int modeNumTemp;
};
