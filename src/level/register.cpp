// The level layer's list of behaviours; each one's content table opens its own .cpp.
#include "level/register.h"

#include "level/ThirdPersonCharacter.h"
#include "level/ThirdPersonUserControl.h"
#include "level/VehicleReset.h"
#include "level/checkpoint.h"
#include "level/enemycounter.h"
#include "level/flyingcontrol.h"
#include "level/levelmanager.h"
#include "level/neweffects.h"
#include "level/newpick.h"
#include "level/wheelmove.h"
#include "level/wings.h"
#include "platform/content/registry.h"

void registerLevelTypes(platform::Registry& r) {
    if (r.find("levelmanager")) return;  // the app and tests may both ask
    levelmanager::registerType(r);
    enemycounter::registerType(r);
    newpick::registerType(r);
    checkpoint::registerType(r);
    wheelmove::registerType(r);
    wings::registerType(r);
    neweffects::registerType(r);
    ThirdPersonCharacter::registerType(r);
    ThirdPersonUserControl::registerType(r);
    flyingcontrol::registerType(r);
    VehicleReset::registerType(r);
}
