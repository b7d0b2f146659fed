// AudioSystem: plays the synthesised clips through SDL2_mixer, or silently with no device.
// Every voice is also kept as state (what plays, until when), so play/stop/isPlaying and
// the sound trace behave the same headless as with speakers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace platform {

class Component;
class SceneObject;
class Scene;
namespace detail {
class AudioBackend;
}

// How a voice is started.
struct VoiceRequest {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool music = false;             // scaled by the music volume instead of the sound volume
    bool spatial = false;           // falls off with distance from the listener
    glm::vec3 position{0.0f};       // world position of a spatial voice
    float minDistance = 2.0f;       // full volume up to here
    float maxDistance = 60.0f;      // silent from here
    Ref<Component> owner;           // a spatial voice follows its owner's object
    std::string sourcePath;         // for the trace
    std::string kind = "play";      // for the trace: play, oneshot, point, ui
};

class AudioSystem : public EngineSystem {
public:
    // openDevice: false headless (no device is ever opened). A failed open warns once and
    // the game goes on silent.
    explicit AudioSystem(bool openDevice);
    ~AudioSystem() override;

    bool deviceOpen() const { return backend_ != nullptr; }
    bool hasClip(std::string_view name) const { return clips_.count(std::string(name)) != 0; }
    const AudioClip* clip(std::string_view name) const;

    // Starts a voice; returns its id (> 0), or 0 for an unknown clip (with a warning). Traced.
    int play(const VoiceRequest& request);
    void stop(int voice);
    bool isPlaying(int voice) const;
    // Sets a voice's own volume (before the master, music/sound and distance factors).
    void setVoiceVolume(int voice, float volume);
    int playingCount() const;

    // A one-shot at a world point, falling off with distance from the listener.
    int playClipAtPoint(std::string_view clip, glm::vec3 worldPos, float volume = 1.0f);
    // A flat (non-spatial) one-shot, e.g. a button click.
    int playUiSound(std::string_view clip, float volume, std::string_view sourcePath);

    // The listener: the first active AudioListener, else the object tagged or named
    // "MainCamera"; null when there is none (everything then plays at full volume).
    SceneObject* listener() const;
    // Volume factor for a distance: 1 up to minDistance, 0 from maxDistance, linear between.
    static float falloff(float distance, float minDistance, float maxDistance);
    // The gain a voice has now, all factors in (0 when stopped).
    float effectiveVolume(int voice) const;

    // Master volume (everything), music volume (music voices), sound volume (the rest); 0..1.
    void setMasterVolume(float v);
    void setMusicVolume(float v);
    void setSoundVolume(float v);
    // A gain on the music channel over its volume (the music ducks while the window is in the
    // background); 1 leaves it as the player set it.
    void setMusicDuck(float gain);
    float musicDuck() const { return musicDuck_; }
    float masterVolume() const { return master_; }
    float musicVolume() const { return music_; }
    float soundVolume() const { return sound_; }

    void frameBegin(Engine& engine) override;

private:
    struct Voice {
        VoiceRequest req;
        double started = 0.0;
        double length = 0.0;
        int channel = -1;
    };

    std::map<std::string, AudioClip> clips_;
    std::unique_ptr<detail::AudioBackend> backend_;
    std::map<int, Voice> voices_;
    int nextId_ = 1;
    double now_ = 0.0;  // real seconds, from the engine clock
    float master_ = 1.0f, music_ = 1.0f, sound_ = 1.0f;
    float musicDuck_ = 1.0f;
    Scene* scene_ = nullptr;

    float gainOf(const Voice& v) const;
    float gainOf(const Voice& v, const SceneObject* listener) const;  // listener: null for none
    void applyVolumes();
    void syncClock();
};

}  // namespace platform
