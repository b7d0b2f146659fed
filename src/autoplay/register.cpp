// The autoplay layer's list of behaviours; each one's content table opens its own .cpp.
#include "autoplay/register.h"

#include "autoplay/RoadGraph.h"
#include "platform/content/registry.h"

void registerAutoplayTypes(platform::Registry& r) {
    if (r.find("RoadGraph")) return;  // the app and tests may both ask
    RoadGraph::registerType(r);
}
