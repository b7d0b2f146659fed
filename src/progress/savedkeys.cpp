// The saved keys over the engine's store.
#include "progress/savedkeys.h"

#include "platform/core/engine.h"
#include "platform/store/store.h"
#include "progress/coins.h"

namespace savedkeys {

std::string costgun(int index) { return "costgun" + std::to_string(index); }

int getInt(std::string_view key) { return platform::engine().store().getInt(key, 0); }
void setInt(std::string_view key, int value) { platform::engine().store().setInt(key, value); }
void addCash(int amount) { setInt(Cash, coins::add(getInt(Cash), amount)); }
void spendCash(int price) { setInt(Cash, coins::subtract(getInt(Cash), price)); }
float getVolume(std::string_view key) { return platform::engine().store().getFloat(key, 1.0f); }
void setVolume(std::string_view key, float value) { platform::engine().store().setFloat(key, value); }

}  // namespace savedkeys
