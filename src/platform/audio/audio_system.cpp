// AudioSystem: voices, volumes, distance fall-off and the sound trace.
#include "platform/audio/audio_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.h"
#include "platform/audio/detail/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

namespace platform {

namespace {

// Made once per process: the clips never change, and engines come and go (tests, reloads).
const std::map<std::string, AudioClip>& builtinClips() {
    static const std::map<std::string, AudioClip> clips = synthesizeAllClips();
    return clips;
}

}  // namespace

// clips_ is declared before backend_, so it is filled before the backend opens and outlives it on
// destruction. When backend_ stays null, voices are still recorded in voices_ and timed by clip
// length.
AudioSystem::AudioSystem(bool openDevice) : clips_(builtinClips()) {
    if (openDevice) backend_ = detail::openMixerBackend(clips_);
}

// Defined here because the unique_ptr needs the complete AudioBackend type to delete it, and the
// audio system header only declares that class.
AudioSystem::~AudioSystem() = default;

const AudioClip* AudioSystem::clip(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : &it->second;
}

// With no current engine, now_ keeps its last value, which is 0 at first.
void AudioSystem::syncClock() {
    if (Engine::hasCurrent()) now_ = engine().time().realTime();
}

float AudioSystem::falloff(float d, float minD, float maxD) {
    if (d <= minD) return 1.0f;
    // The maxD <= minD test keeps the division below away from a zero or negative range; such a
    // voice is silent anywhere beyond minD. With 2 and 60, a distance of 31 gives 1 - 29/58 = 0.5.
    if (d >= maxD || maxD <= minD) return 0.0f;
    return 1.0f - (d - minD) / (maxD - minD);
}

SceneObject* AudioSystem::listener() const {
    if (!Engine::hasCurrent()) return nullptr;
    Scene& scene = engine().scene();
    if (AudioListener* l = scene.findObjectOfType<AudioListener>()) return &l->object();
    if (SceneObject* o = scene.findWithTag("MainCamera")) return o;
    return scene.find("MainCamera");
}

// Looks the listener up only for a spatial voice, since a flat one never uses it.
float AudioSystem::gainOf(const Voice& v) const { return gainOf(v, v.req.spatial ? listener() : nullptr); }

float AudioSystem::gainOf(const Voice& v, const SceneObject* l) const {
    // A flat music voice at 0.8 with master, music and duck all at 0.5 gets 0.8 * 0.5 * 0.25 =
    // 0.1; the sound volume plays no part in it.
    float g = std::clamp(v.req.volume, 0.0f, 1.0f) * master_ * (v.req.music ? music_ * musicDuck_ : sound_);
    if (v.req.spatial) {
        glm::vec3 at = v.req.position;
        // With no owner, or one that is gone, the voice stays at the position stored when it was
        // requested.
        if (Component* owner = v.req.owner.get()) at = owner->transform().position();
        if (l) g *= falloff(glm::distance(at, l->transform().position()), v.req.minDistance, v.req.maxDistance);
    }
    return g;
}

int AudioSystem::play(const VoiceRequest& request) {
    // Brings now_ up to date first, so that a voice started between frames is timed from this
    // moment and not from the last frameBegin().
    syncClock();
    const AudioClip* c = clip(request.clip);
    if (!c) {
        diag::warn("audio", "no clip named '" + request.clip + "'" + (request.sourcePath.empty() ? "" : " (" + request.sourcePath + ")"));
        return 0;
    }
    Voice v;
    v.req = request;
    v.started = now_;
    v.length = c->seconds();
    if (backend_) {
        // The new voice is not in voices_ yet, so the loop below clears the channel of older
        // voices only. Inserting it first would make it lose its own channel.
        v.channel = backend_->play(request.clip, gainOf(v), request.loop);
        // The mixer reuses channels: a voice that had this one is already over on the device.
        for (auto& [other, ov] : voices_)
            if (ov.channel == v.channel) ov.channel = -1;
    }
    // Ids start at 1 and count up without reuse, so 0 can mean "no voice" and an old id held by a
    // caller does not reach a newer voice.
    const int id = nextId_++;
    voices_.emplace(id, std::move(v));
    if (Engine::hasCurrent())
        engine().trace("sound", [&](nlohmann::json& o) {
            o["clip"] = request.clip;
            o["source"] = request.sourcePath;
            o["mode"] = request.kind;  // "kind" is the trace line's own
            o["volume"] = request.volume;
            if (request.loop) o["loop"] = true;
            // A sound left at a point (no owner to follow) says where.
            if (request.spatial && !request.owner) o["position"] = {request.position.x, request.position.y, request.position.z};
        });
    return id;
}

void AudioSystem::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (backend_) backend_->stop(it->second.channel);
    voices_.erase(it);
}

bool AudioSystem::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    // A looping voice has no end time: it counts as playing until stop() erases it.
    if (v.req.loop) return true;
    // Reads the engine clock because now_ may lag behind it. A voice past its end thus reports
    // false even while its entry still waits for frameBegin() to erase it.
    const double now = Engine::hasCurrent() ? engine().time().realTime() : now_;
    return now < v.started + v.length;
}

int AudioSystem::playingCount() const {
    int n = 0;
    for (const auto& [id, v] : voices_) n += isPlaying(id) ? 1 : 0;
    return n;
}

void AudioSystem::setVoiceVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Stored unclamped, as gainOf() clamps it on use, and stored without a device too, so
    // effectiveVolume() reflects the change.
    it->second.req.volume = volume;
    if (backend_) backend_->setVolume(it->second.channel, gainOf(it->second));
}

float AudioSystem::effectiveVolume(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() || !isPlaying(voice) ? 0.0f : gainOf(it->second);
}

// Leaves the owner unset, so the sound stays at worldPos, and uses the VoiceRequest default
// distances of 2 and 60.
int AudioSystem::playClipAtPoint(std::string_view clipName, glm::vec3 worldPos, float volume) {
    VoiceRequest r;
    r.clip = std::string(clipName);
    r.volume = volume;
    r.spatial = true;
    r.position = worldPos;
    r.kind = "point";
    return play(r);
}

int AudioSystem::playUiSound(std::string_view clipName, float volume, std::string_view sourcePath) {
    VoiceRequest r;
    r.clip = std::string(clipName);
    r.volume = volume;
    r.sourcePath = std::string(sourcePath);
    r.kind = "ui";
    return play(r);
}

void AudioSystem::setMasterVolume(float v) {
    master_ = std::clamp(v, 0.0f, 1.0f);
    applyVolumes();
}
void AudioSystem::setMusicVolume(float v) {
    music_ = std::clamp(v, 0.0f, 1.0f);
    applyVolumes();
}
void AudioSystem::setMusicDuck(float gain) {
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Compared after clamping, so asking for 1.5 while the duck is already 1 returns without
    // touching the voices.
    if (gain == musicDuck_) return;
    musicDuck_ = gain;
    applyVolumes();
}
void AudioSystem::setSoundVolume(float v) {
    sound_ = std::clamp(v, 0.0f, 1.0f);
    applyVolumes();
}

// Pushes the new levels to voices already running; without a device there is nothing to push, as
// gainOf() reads the levels when asked.
void AudioSystem::applyVolumes() {
    if (!backend_) return;
    const SceneObject* l = listener();
    for (const auto& [id, v] : voices_) backend_->setVolume(v.channel, gainOf(v, l));
}

void AudioSystem::frameBegin(Engine& e) {
    now_ = e.time().realTime();
    // Finished voices go; with a device a voice also ends when its channel stops.
    for (auto it = voices_.begin(); it != voices_.end();) {
        const Voice& v = it->second;
        const bool over = !v.req.loop && now_ >= v.started + v.length;
        if (over) {
            it = voices_.erase(it);  // its channel runs out by itself
        } else {
            ++it;
        }
    }
    // Spatial voices follow their sources and the listener (found once: it is a scene search).
    if (!backend_) return;
    // The search waits for the first spatial voice. found is kept apart from l because null is a
    // valid result: testing l alone would repeat the search for each spatial voice in a scene with
    // no listener.
    const SceneObject* l = nullptr;
    bool found = false;
    for (const auto& [id, v] : voices_) {
        if (!v.req.spatial) continue;
        if (!found) {
            l = listener();
            found = true;
        }
        backend_->setVolume(v.channel, gainOf(v, l));
    }
}

}  // namespace platform
