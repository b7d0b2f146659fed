// AudioSource: a component's voices on the AudioSystem.
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/store/store.h"

namespace platform {

// Turns a component's play and stop calls into voices on the engine's AudioSystem, keeping just
// their integer ids: one for the source's own clip and a list for overlapping one-shots. Both
// kinds go through start(), which copies the current fields into a VoiceRequest, so a later change
// to a field does not reach a running voice unless setVolume() passes it on. Enabling may load a
// saved volume and start the clip; disabling stops the voices held. Without an AudioSystem no
// voice is started.
AudioSystem* AudioSource::system() const { return scene().engine().system<AudioSystem>(); }

int AudioSource::start(const std::string& clipName, float vol, bool looping, const char* kind) {
    AudioSystem* audio = system();
    if (!audio) return 0;
    VoiceRequest r;
    r.clip = clipName;
    r.volume = vol;
    r.loop = looping;
    r.music = music;
    r.spatial = spatial;
    r.position = transform().position();
    r.minDistance = minDistance;
    r.maxDistance = maxDistance;
    r.owner = Ref<Component>(this);
    // substr(1) drops the first character of the path and throws on an empty string, so path()
    // must return at least one character.
    r.sourcePath = object().path().substr(1);  // "Canvas/Panel/Play", as clicks name it
    r.kind = kind;
    return audio->play(r);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        diag::warn("audio", "cannot play a disabled audio source on '" + object().path() + "'");
        return;
    }
    if (AudioSystem* audio = system(); audio && voice_) audio->stop(voice_);
    voice_ = clip.empty() ? 0 : start(clip, volume, loop, "play");
}

void AudioSource::stop() {
    AudioSystem* audio = system();
    if (!audio) return;
    // voice_ may be 0 or belong to a clip that has already ended; the system ignores ids it no
    // longer holds.
    audio->stop(voice_);
    voice_ = 0;
    for (int v : oneShots_) audio->stop(v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = system();
    return audio && voice_ && audio->isPlaying(voice_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    if (!isActiveAndEnabled()) {
        diag::warn("audio", "cannot play a disabled audio source on '" + object().path() + "'");
        return;
    }
    AudioSystem* audio = system();
    if (!audio) return;
    // Forget the ones that finished, so the list stays short.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [&](int v) { return !audio->isPlaying(v); }),
                    oneShots_.end());
    // An id of 0 means nothing was started, so it is not kept. A volume of 0.5 with a scale of 0.5
    // requests 0.25, and later setVolume() calls leave that one-shot as it is.
    if (int v = start(clipName, volume * volumeScale, false, "oneshot")) oneShots_.push_back(v);
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioSystem* audio = system(); audio && voice_) audio->setVoiceVolume(voice_, volume);
}

void AudioSource::onEnable() {
    // Must come before play(), which copies volume into the new voice.
    if (!volumeKey.empty()) setVolume(scene().engine().store().getFloat(volumeKey, volume));
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void registerAudioTypes(Registry& registry) {
    if (registry.find("AudioSource")) return;  // the app and each test may ask again
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("volumeKey", &AudioSource::volumeKey)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("PlayOneShot", &AudioSource::PlayOneShot);
    registry.add<AudioListener>("AudioListener");
}

}  // namespace platform
