// The play-control layer's list of behaviours; each one's content table opens its own .cpp.
#include "playcontrol/register.h"

#include "platform/content/registry.h"
#include "playcontrol/TimeController.h"
#include "playcontrol/failcall.h"
#include "playcontrol/missions.h"
#include "playcontrol/mygamemanager.h"
#include "playcontrol/panelDelay.h"
#include "playcontrol/panelsound.h"

void registerPlaycontrolTypes(platform::Registry& r) {
    if (r.find("mygamemanager")) return;  // the app and tests may both ask
    mygamemanager::registerType(r);
    TimeController::registerType(r);
    missions::registerType(r);
    failcall::registerType(r);
    panelsound::registerType(r);
    panelDelay::registerType(r);
}
