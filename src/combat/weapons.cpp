// weapons: a plain holder; its lists are authored with the form.
#include "combat/weapons.h"

#include "platform/content/registry.h"

void weapons::registerType(platform::Registry& r) {
    r.add<weapons>("weapons").field("guns", &weapons::guns).field("firebuttons", &weapons::firebuttons);
}
