// objstopass: the manager is looked up once, when the enemy is first created.
#include "level/objstopass.h"

#include "platform/content/registry.h"
#include "platform/core/scene.h"

void objstopass::registerType(platform::Registry& r) {
    r.add<objstopass>("objstopass").field("manager", &objstopass::manager);
}

void objstopass::onCreate() { manager = scene().findWithTag("manager"); }
