// panelsound: a panel opening silences the game's sound.
#include "playcontrol/panelsound.h"

#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"

// Opening the panel deactivates the object linked as gamesound, then enables the audio source on
// the panel's own object; either step is skipped when its target is missing.
void panelsound::registerType(platform::Registry& r) {
    r.add<panelsound>("panelsound").field("gamesound", &panelsound::gamesound);
}

// Nothing in this class turns gamesound back on when the panel closes.
void panelsound::onEnable() {
    if (gamesound) gamesound->setActive(false);
    if (platform::AudioSource* src = object().getComponent<platform::AudioSource>()) src->setEnabled(true);
}
