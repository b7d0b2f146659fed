// The autoplay layer's list of component types (the road graph the bot reads).
#pragma once

namespace platform {
class Registry;
}

void registerAutoplayTypes(platform::Registry& r);
