// AudioBackend: the sound device behind AudioSystem (SDL2_mixer in window runs, none headless).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace platform::detail {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a clip on a free channel; -1 when it cannot.
    virtual int play(const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual bool playing(int channel) const = 0;
};

// Opens the default device through SDL2_mixer and loads the clips into it; null (after
// one warning) when there is no device.
std::unique_ptr<AudioBackend> openMixerBackend(const std::map<std::string, AudioClip>& clips);

}  // namespace platform::detail
