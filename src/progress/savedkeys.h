// The saved keys: the one place the game reads and writes its persistent state.
// Integer keys read with default 0; the two volume floats with default 1.0.
// Writes go straight to the engine's store (durable when the call returns).
#pragma once

#include <string>
#include <string_view>

namespace savedkeys {

inline constexpr std::string_view Cash = "Cash";                      // coin balance
inline constexpr std::string_view unlockedlevels = "unlockedlevels";  // highest playable level, 1..40
inline constexpr std::string_view selectedlevel = "selectedlevel";    // level the gameplay scene builds, 1..40
inline constexpr std::string_view Gun = "Gun";                        // chosen character, 0..2
inline constexpr std::string_view firsttime = "firsttime";            // 1 once the shop seeded its prices
inline constexpr std::string_view music = "music";                    // music volume 0..1
inline constexpr std::string_view sound = "sound";                    // sound volume 0..1
inline constexpr std::string_view Consent = "Consent";                // 1 once consent was given

inline constexpr int kLevelCount = 40;  // levels 1..40

// "costgun" followed by the character index in decimal: its price until owned, then its index.
std::string costgun(int index);
// "besttime" followed by the level (1..40) in decimal: the fastest win in milliseconds (absent: none).
std::string besttime(int level);
// "stars" followed by the level in decimal: the most stars a win of it earned, 1..3 (absent: none).
std::string stars(int level);

int getInt(std::string_view key);  // 0 when absent
void setInt(std::string_view key, int value);
// Adds amount to "Cash"; the balance stops at the largest int instead of wrapping negative.
void addCash(int amount);
// Takes price from "Cash", held at the int limits the same way.
void spendCash(int price);
float getVolume(std::string_view key);  // "music" / "sound": 1.0 when absent
void setVolume(std::string_view key, float value);

// `value` of the saved `key` when it lies in lo..hi; otherwise (an edited store) `fallback`,
// with one warning under `tag` naming the key, the value and what is played instead.
int inRange(int value, int lo, int hi, int fallback, std::string_view key, std::string_view tag);
// The saved "selectedlevel" as the level to play: outside 1..40 it plays as level 1.
int levelToPlay(std::string_view tag);

}  // namespace savedkeys
