// Which truck `haulroad touchplay` drives in each level: the one a player who spends the career's
// pay on the next truck as soon as it is affordable has by then.
#include <gtest/gtest.h>

#include <vector>

#include "app/TouchPlay.h"

namespace {

TEST(TouchPlayTruck, IsWhatTheEarlierLevelsPaidFor) {
    const std::vector<int> prices = {0, 1000, 3000, 10000};
    const std::vector<int> pay = {400, 400, 400, 2000, 2000, 20000, 100};
    struct Case {
        int level;
        int truck;
    };
    // Level 2 has 800 coins behind it: not yet. Level 3 has 1200: the second truck, 200 left. Level 5
    // has 4200: the third, 1200 left. Level 6 has 21200: the last. Nothing is bought twice.
    for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{4, 1}, Case{5, 2}, Case{6, 3}, Case{9, 3}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(app::TruckBoughtBy(c.level, pay, prices), c.truck);
    }
    // Without trucks to buy, the first one is driven.
    EXPECT_EQ(app::TruckBoughtBy(5, pay, {0}), 0);
}

}  // namespace
