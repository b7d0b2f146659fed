// A won level's record: its best time and the stars its wins earned by time, each under its
// own saved key ("besttime" / "stars" + level), written only when a win beats them.
#pragma once

#include <string>

namespace levelrecords {

inline constexpr int kMaxStars = 3;

// Stars a win in `seconds` earns on a level of `limit` seconds: 3 within half the limit,
// 2 within three quarters, 1 otherwise (and 1 when the limit is unknown).
int starsFor(double seconds, double limit);

struct Win {
    int stars = 0;        // earned by this win
    int bestMs = 0;       // the level's best time after it
    bool newBest = false; // this win set it
};
// Saves a win of `level` in `seconds` (best time and stars only where they improve) and
// returns what it earned.
Win recordWin(int level, double seconds, double limit);

// The saved best time in milliseconds; 0 when the level has none (or the value is not one).
int bestTimeMs(int level);
// The saved stars 1..3; 0 when the level was never won (or the value is out of range).
int stars(int level);

// A time as minutes, seconds and tenths: "1:05.3".
std::string timeText(int milliseconds);

}  // namespace levelrecords
