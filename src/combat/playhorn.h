// playhorn: a vehicle's horn. Every press is a one-shot of its own, so quick presses overlap
// rather than cut each other off.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Registry;
}

class playhorn : public platform::Component {
public:
    static constexpr float kVolumeScale = 0.7f;

    std::string impact;                          // the horn clip
    platform::Ref<platform::AudioSource> horn1;  // the source that sounds it

    // Sounds the horn once (the on-screen horn control, and traffic yielding to the player).
    void playhorn1();

    static void registerType(platform::Registry& r);
};
