// playhorn: one horn one-shot per call.
#include "combat/playhorn.h"

#include "platform/content/registry.h"
#include "platform/services/log.h"

// Binds the horn's clip, source and press to content names, then sounds the clip on the source at
// 0.7 volume scale, or logs a warning when no source is set.
void playhorn::registerType(platform::Registry& r) {
    r.add<playhorn>("playhorn")
        .field("impact", &playhorn::impact)
        .field("horn1", &playhorn::horn1)
        .op("playhorn1", &playhorn::playhorn1);
}

void playhorn::playhorn1() {
    platform::AudioSource* source = horn1.get();
    if (!source) {
        platform::diag::warn("playhorn", "'" + object().path() + "' has no horn1 source to sound; set horn1 in the scene");
        return;
    }
    source->playOneShot(impact, kVolumeScale);
}
