// Level records: best times and stars over their saved keys.
#include "progress/levelrecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "progress/savedkeys.h"

namespace levelrecords {

// Turns a win's time into stars and keeps the best time and best stars per level, each compared
// and saved on its own. With a limit of 120 s, a win by 60 s earns 3 stars, by 90 s earns 2, and
// later earns 1.
int starsFor(double seconds, double limit) {
    if (!(limit > 0.0)) return 1;
    if (seconds <= limit * 0.5) return 3;
    if (seconds <= limit * 0.75) return 2;
    return 1;
}

int bestTimeMs(int level) { return std::max(0, savedkeys::getInt(savedkeys::besttime(level))); }

int stars(int level) {
    const int s = savedkeys::getInt(savedkeys::stars(level));
    // An out-of-range value reads as 0, so the next win, worth at least 1 star, replaces it.
    return s >= 1 && s <= kMaxStars ? s : 0;
}

Win recordWin(int level, double seconds, double limit) {
    Win w;
    w.stars = starsFor(seconds, limit);
    const int ms = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
    const int best = bestTimeMs(level);
    // A stored 0 means no record yet; equalling the best time does not count as a new one.
    w.newBest = best == 0 || ms < best;
    w.bestMs = w.newBest ? ms : best;
    if (w.newBest) savedkeys::setInt(savedkeys::besttime(level), ms);
    if (w.stars > stars(level)) savedkeys::setInt(savedkeys::stars(level), w.stars);
    return w;
}

std::string timeText(int milliseconds) {
    // Rounding comes before the split so that it carries: 59950 ms becomes 600 tenths and prints
    // "1:00.0".
    const int tenths = std::max(0, milliseconds + 50) / 100;
    char out[32];
    std::snprintf(out, sizeof out, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return out;
}

}  // namespace levelrecords
