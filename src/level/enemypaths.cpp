// enemypaths: holds its list; nothing in play reads it.
#include "level/enemypaths.h"

#include "platform/content/registry.h"

void enemypaths::registerType(platform::Registry& r) {
    r.add<enemypaths>("enemypaths").field("pathz", &enemypaths::pathz);
}
