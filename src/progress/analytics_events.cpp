// The gameplay analytics event names and their logging.
#include "progress/analytics_events.h"

#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "progress/statics.h"

namespace progress {

// Event names are built from a prefix, a mode and a level, then handed to the analytics service if
// there is one. The "_L_" between the numbers keeps mode 1, level 12 distinct from mode 11, level
// 2.
std::string gameplayEventName(std::string_view prefix, int mode, int level) {
    std::string name(prefix);
    name += std::to_string(mode);
    name += "_L_";
    name += std::to_string(level);
    return name;
}

// The mode is read at the moment of the call, so modeNumTemp must already hold this play's mode.
std::string gameplayEventName(std::string_view prefix, int level) {
    return gameplayEventName(prefix, statics::levelselection::modeNumTemp, level);
}

void logEvent(std::string_view name) {
    if (platform::AnalyticsLog* a = platform::engine().services().analytics) a->logEvent(name);
}

void logGameplayEvent(std::string_view prefix, int level) { logEvent(gameplayEventName(prefix, level)); }

}  // namespace progress
