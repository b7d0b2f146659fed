// enemycounter: brings a level's enemies on one at a time; each death brings on the next.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace platform {
class Registry;
}

class enemycounter : public platform::Component {
public:
    static platform::Ref<enemycounter> instance;  // the live level's counter; empty once it is gone

    int counter = 0;       // index into `enemies` of the enemy now on
    int extracounter = 0;  // index into `extras` of the extra enemy now on
    std::vector<platform::ObjectRef> enemies;  // regular enemies in order of appearance
    std::vector<platform::ObjectRef> extras;   // enemies tagged "Extra", in order; may be empty
    int kills = 0;  // enemies and extras killed in this level (the success panel shows it)

    // A regular enemy died: the next one comes on (the list does not wrap).
    void deadcounter();
    // An extra enemy died: the next extra comes on.
    void deadcounterextra();

    void onStart() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
