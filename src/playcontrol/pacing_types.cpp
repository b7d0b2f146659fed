// The advert pacing panel, as the content names it.
#include "playcontrol/pacing_types.h"

#include "platform/content/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "playcontrol/panelDelay.h"

// Ties the panel's content name to its class, its authored fields and its two request routines.
// The op strings match the ones panelDelay passes to startRoutine and stopRoutine, so they must
// change together.
void registerPacingTypes(platform::Registry& r) {
    r.add<panelDelay>("panelDelay")
        .field("canvas", &panelDelay::canvas)
        .field("check", &panelDelay::check)
        .field("Bar", &panelDelay::Bar)
        .field("TimeDelay", &panelDelay::TimeDelay)
        .op("ShowInterstitialWithDelay", &panelDelay::ShowInterstitialWithDelay)
        .op("ShowSecondaryInterstitialWithDelay", &panelDelay::ShowSecondaryInterstitialWithDelay);
}
