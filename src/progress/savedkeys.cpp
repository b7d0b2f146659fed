// The saved keys over the engine's store.
#include "progress/savedkeys.h"

#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/store/store.h"
#include "progress/coins.h"

namespace savedkeys {

// Builds the numbered key names and passes reads and writes to the engine's store, keeping no copy
// of its own. A change to the balance reads "Cash", computes the new value through coins and
// writes it back. Values that must lie in a range go through a check that logs a warning and
// returns a fallback, leaving the saved value as it was.
std::string costgun(int index) { return "costgun" + std::to_string(index); }
std::string besttime(int level) { return "besttime" + std::to_string(level); }
std::string stars(int level) { return "stars" + std::to_string(level); }

int getInt(std::string_view key) { return platform::engine().store().getInt(key, 0); }
void setInt(std::string_view key, int value) { platform::engine().store().setInt(key, value); }
void addCash(int amount) { setInt(Cash, coins::add(getInt(Cash), amount)); }
void spendCash(int price) { setInt(Cash, coins::subtract(getInt(Cash), price)); }
float getVolume(std::string_view key) { return platform::engine().store().getFloat(key, 1.0f); }
void setVolume(std::string_view key, float value) { platform::engine().store().setFloat(key, value); }

int inRange(int value, int lo, int hi, int fallback, std::string_view key, std::string_view tag) {
    // Both ends count as inside: with 1..40 a saved 40 is returned as it is, while 0 and 41 go on
    // to the warning.
    if (value >= lo && value <= hi) return value;
    platform::diag::warn(tag, "saved \"" + std::string(key) + "\" = " + std::to_string(value) + " is outside " +
                                  std::to_string(lo) + ".." + std::to_string(hi) + "; playing " +
                                  std::to_string(fallback) + " instead");
    return fallback;
}

// An absent key reads as 0, which is below 1, so a store without a selected level also logs the
// warning and plays level 1.
int levelToPlay(std::string_view tag) { return inRange(getInt(selectedlevel), 1, kLevelCount, 1, selectedlevel, tag); }

}  // namespace savedkeys
