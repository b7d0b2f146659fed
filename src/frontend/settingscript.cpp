// Music and sound volumes: saved by the sliders, applied when the scene starts.
#include "frontend/settingscript.h"

#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/slider.h"
#include "progress/savedkeys.h"

void settingscript::registerType(platform::Registry& r) {
    r.add<settingscript>("settingscript")
        .field("Musicslider", &settingscript::Musicslider)
        .field("Soundslider", &settingscript::Soundslider)
        .field("Sound", &settingscript::Sound)
        .field("Music", &settingscript::Music)
        .op("MusicSelector", &settingscript::MusicSelector)
        .op("volumeSelector", &settingscript::volumeSelector)
        .op("Qualityset", &settingscript::Qualityset);
}

// The volumes live on the sources; scenes without a settings object (the gameplay scene)
// read the saved keys through their sources' volumeKey.

void settingscript::onStart() {
    const float music = savedkeys::getVolume(savedkeys::music);
    for (const auto& src : Music)
        if (src) src->setVolume(music);
    if (Musicslider) {
        const bool haveFirst = !Music.empty() && Music.front();
        Musicslider->setValueWithoutNotify(haveFirst ? Music.front()->volume : music);
    }

    const float sound = savedkeys::getVolume(savedkeys::sound);
    if (Sound) Sound->setVolume(sound);
    if (Soundslider) Soundslider->setValueWithoutNotify(Sound ? Sound->volume : sound);
}

void settingscript::MusicSelector() {
    if (!Musicslider) return;  // only ever the music slider's own handler
    const float v = Musicslider->value;
    for (const auto& src : Music)
        if (src) src->setVolume(v);
    savedkeys::setVolume(savedkeys::music, v);
}

void settingscript::volumeSelector() {
    if (!Soundslider) return;  // only ever the sound slider's own handler
    const float v = Soundslider->value;
    if (Sound) Sound->setVolume(v);
    savedkeys::setVolume(savedkeys::sound, v);
}

void settingscript::Qualityset() {}
