// AudioSource and AudioListener: sounds on scene objects, and where the ears are.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class AudioSystem;
class Registry;

// Plays one clip of its own (play / stop / isPlaying) plus any number of overlapping
// one-shots. Disabling the source or its object stops everything it plays.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    // A saved float (e.g. a settings slider's) that sets `volume` when the source is enabled;
    // empty: the authored volume stands.
    std::string volumeKey;
    bool loop = false;
    bool playOnAwake = false;  // plays each time it becomes enabled
    bool music = false;        // scaled by the music volume
    bool spatial = false;      // falls off with distance from the listener
    float minDistance = 2.0f;
    float maxDistance = 60.0f;

    // Plays the clip from the start (stopping the previous play). Refused while disabled.
    void play();
    // Stops the clip and this source's one-shots.
    void stop();
    // True while its own clip plays (one-shots do not count).
    bool isPlaying() const;
    // Plays another clip over whatever plays, at volume * volumeScale.
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    // Sets the volume, also for what is playing now.
    void setVolume(float v);

    // Content-facing operations.
    void Play() { play(); }
    void Stop() { stop(); }
    void PlayOneShot(const std::string& clipName) { playOneShot(clipName, 1.0f); }

    void onEnable() override;
    void onDisable() override;

private:
    int voice_ = 0;
    std::vector<int> oneShots_;
    AudioSystem* system() const;
    int start(const std::string& clipName, float vol, bool looping, const char* kind);
};

// Marks the object whose position hears spatial sounds (else the "MainCamera" object).
class AudioListener : public Component {};

// Registers AudioSource and AudioListener with the content registry.
void registerAudioTypes(Registry& registry);

}  // namespace platform
