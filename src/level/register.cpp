// The level layer's list of behaviours; each one's content table opens its own .cpp.
#include "level/register.h"

#include "level/Spawner.h"
#include "level/ThirdPersonCharacter.h"
#include "level/ThirdPersonUserControl.h"
#include "level/VehicleReset.h"
#include "level/avoidtrafic.h"
#include "level/bosshealth.h"
#include "level/checkpoint.h"
#include "level/enemycounter.h"
#include "level/enemypaths.h"
#include "level/enemywatch.h"
#include "level/enemywatch1.h"
#include "level/flyingcontrol.h"
#include "level/levelmanager.h"
#include "level/leveltarget.h"
#include "level/levelset.h"
#include "level/neweffects.h"
#include "level/newpick.h"
#include "level/objopener2.h"
#include "level/objstopass.h"
#include "level/rotatetyre.h"
#include "level/trafficwatch.h"
#include "level/wheelmove.h"
#include "level/wings.h"
#include "platform/content/registry.h"

// Enters the level layer's behaviours in the registry by handing it to each class's static
// registerType in turn. The classes keep their own names and tables, so a new behaviour needs its
// header and one call here.
void registerLevelTypes(platform::Registry& r) {
    // Only this name is tested, and finding it skips every call below.
    if (r.find("levelmanager")) return;  // the app and tests may both ask
    levelmanager::registerType(r);
    enemycounter::registerType(r);
    newpick::registerType(r);
    checkpoint::registerType(r);
    leveltarget::registerType(r);
    bosshealth::registerType(r);
    wheelmove::registerType(r);
    wings::registerType(r);
    neweffects::registerType(r);
    // registerMotorTypes also adds this class and the next two, under a guard of its own that
    // looks for "ThirdPersonCharacter".
    ThirdPersonCharacter::registerType(r);
    ThirdPersonUserControl::registerType(r);
    flyingcontrol::registerType(r);
    objstopass::registerType(r);
    enemywatch::registerType(r);
    enemywatch1::registerType(r);
    trafficwatch::registerType(r);
    objopener2::registerType(r);
    Spawner::registerType(r);
    enemypaths::registerType(r);
    avoidtrafic::registerType(r);
    rotatetyre::registerType(r);
    // A place in this list does not set start order; levelset relies on the scene file for that.
    levelset::registerType(r);
    VehicleReset::registerType(r);
}
