// missions: the mission briefing. Types the level's statement into the briefing text one
// character at a time, with a typing sound, like a typewriter.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"

namespace platform {
class Registry;
}

class missions : public platform::Component {
public:
    static constexpr double kFirstWait = 0.5;  // game seconds before the first character
    static constexpr double kCharWait = 0.08;  // game seconds before each character

    platform::Ref<platform::AudioSource> typingSound;
    int n = 0;                                  // statement of this level: saved "selectedlevel" - 1
    platform::Ref<platform::Text> missionbottom;  // where the statement is typed
    std::vector<std::string> bottomstatements;  // one per level, index = level - 1
    // Built once and reused by every run of the typewriter.
    platform::WaitAwaiter wait1;
    platform::WaitAwaiter wait2;

    missions();

    // A new run of the typewriter; the caller hands it to the engine.
    platform::Routine missionbottomread();
    // Finishes the typing at once: the typewriter stops and the whole statement shows.
    void skipstartstatement();

    // Scene start: the statement index from the saved level.
    void onStart() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
