// The click every menu and panel button plays: a one-shot of the behaviour's `buttonSound`
// through the audio source on its own object.
#pragma once

#include <string>

namespace platform {
class Component;
}

namespace progress {

// Plays `clip` once on the AudioSource of `owner`'s object; nothing without a clip or a source.
void playClick(const platform::Component& owner, const std::string& clip);

}  // namespace progress
