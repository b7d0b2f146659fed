// AudioClip: a sound made in code at start (no sound files ship with the game).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    bool loopable = false;              // made to repeat without a seam

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// The names of the clips the game has: click, horn, explosion, typing, boost, warning,
// pickup, coin, heal, engine (loopable), music (loopable).
const std::vector<std::string>& builtinClipNames();

// Synthesises one built-in clip by name; an empty clip (no samples) for an unknown name.
AudioClip synthesizeClip(const std::string& name, int sampleRate = 44100);

// Every built-in clip, by name.
std::map<std::string, AudioClip> synthesizeAllClips(int sampleRate = 44100);

}  // namespace platform
