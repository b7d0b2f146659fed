// The briefings of the real gameplay scene: every level's statement names both ways the level
// is won, its coin goal and its checkpoint beacons (reaching every one of them wins it too).
#include <gtest/gtest.h>

#include <string>

#include "gameplay_scene_fixture.h"
#include "playcontrol/missions.h"

namespace {

using gameplaytest::GameplaySceneFixture;

// 1000 -> "1,000", as the briefing writes numbers.
std::string withThousands(int n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<std::size_t>(i), ",");
    return s;
}

std::string beacons(int targets) {
    if (targets == 1) return "the checkpoint beacon";
    if (targets == 2) return "both checkpoint beacons";
    return "all " + std::to_string(targets) + " checkpoint beacons";
}

class Briefings : public GameplaySceneFixture {};

TEST_F(Briefings, EveryStatementNamesTheCoinGoalAndTheBeacons) {
    open(1);
    const missions& m = *manager().getComponent<missions>();
    ASSERT_EQ(m.bottomstatements.size(), static_cast<std::size_t>(levelmanager::kLevelCount));
    ASSERT_EQ(lm().targetcoins.size(), m.bottomstatements.size());
    ASSERT_EQ(lm().targets.size(), m.bottomstatements.size());
    for (std::size_t i = 0; i < m.bottomstatements.size(); ++i) {
        std::string text = m.bottomstatements[i];
        for (char& ch : text)
            if (ch == '\n') ch = ' ';
        SCOPED_TRACE("level " + std::to_string(i + 1) + ": " + text);
        EXPECT_NE(text.find(withThousands(lm().targetcoins[i]) + " coins"), std::string::npos) << "the coin goal";
        EXPECT_NE(text.find(beacons(lm().targets[i])), std::string::npos) << "the beacons to reach";
    }
}

}  // namespace
