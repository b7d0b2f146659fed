// The button click.
#include "progress/buttonclick.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace progress {

// Looks for the audio source on the owner's own object only, so a source on a parent or child
// object is not what this call asks for; an empty clip name returns before the lookup.
void playClick(const platform::Component& owner, const std::string& clip) {
    if (clip.empty()) return;
    if (platform::AudioSource* src = owner.object().getComponent<platform::AudioSource>()) src->playOneShot(clip);
}

}  // namespace progress
