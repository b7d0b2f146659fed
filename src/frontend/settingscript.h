// settingscript: applies the saved music and sound volumes when its scene starts, mirrors
// them on the two sliders, and saves a slider's value whenever it moves.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
class Registry;
class Slider;
class AudioSource;
}  // namespace platform

class settingscript : public platform::Component {
public:
    platform::Ref<platform::Slider> Musicslider;              // may be absent
    platform::Ref<platform::Slider> Soundslider;              // may be absent
    platform::Ref<platform::AudioSource> Sound;               // the sound-effects source following "sound"
    std::vector<platform::Ref<platform::AudioSource>> Music;  // music sources following "music"

    // Music slider's change handler: every music source takes its value; saves "music".
    void MusicSelector();
    // Sound slider's change handler: the sound source takes its value; saves "sound".
    void volumeSelector();
    // Quality button: nothing to set on this platform.
    void Qualityset();

    void onStart() override;

    // Content name, authored fields and operations (the table opens the .cpp).
    static void registerType(platform::Registry& r);
};
