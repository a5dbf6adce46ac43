// The balance scale's rules on their own: which arrangements tip which way, and pans that refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/minigame/WagaBalance.h"

using RUV::Minigame::WagaBalance;

namespace {

// Puts figures[p-1] on pan p for p from 1 to 6. Each place is expected to succeed, but a failure
// is only reported and the arrangement goes on.
WagaBalance arranged(const std::array<int, 6>& figures) {
    WagaBalance b;
    for (int p = 1; p <= 6; ++p) EXPECT_TRUE(b.place(p, figures[p - 1]));
    return b;
}

} // namespace

TEST(WagaBalance, WeighingTipsToTheHeavierSideAndBalancesOnlyOnOneSplit) {
    const struct {
        std::array<int, 6> pans;
        WagaBalance::Outcome outcome;
        // left and right are the totals the weighing reports for each side; pans 1 to 3 form the
        // left side.
        int left, right;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, WagaBalance::Outcome::Level, 70, 70},
        {{3, 1, 2, 6, 4, 5}, WagaBalance::Outcome::Level, 70, 70}, // order within a side does not matter
        {{4, 5, 6, 1, 2, 3}, WagaBalance::Outcome::RightHeavier, 65, 75},
        {{2, 6, 4, 1, 3, 5}, WagaBalance::Outcome::LeftHeavier, 82, 58},
    };
    for (const auto& c : cases) {
        const WagaBalance::Weighing w = arranged(c.pans).weigh();
        EXPECT_EQ(w.outcome, c.outcome) << c.pans[0] << c.pans[1] << c.pans[2];
        EXPECT_EQ(w.left, c.left);
        EXPECT_EQ(w.right, c.right);
    }
    // Every other way of splitting the figures three against three tips the balance.
    std::array<int, 6> order{1, 2, 3, 4, 5, 6};
    int level = 0;
    do {
        if (arranged(order).weigh().outcome == WagaBalance::Outcome::Level) {
            ++level;
            EXPECT_EQ(order[0] + order[1] + order[2], 6) << "only figures 1, 2 and 3 on the left balance";
        }
    } while (std::next_permutation(order.begin(), order.end()));
    // Three distinct figures summing to 6 can only be 1, 2 and 3. They fill the left pans in 3! =
    // 6 orders while 4, 5 and 6 take the right pans in 6 orders, so 6 × 6 = 36 of the 720
    // permutations balance.
    EXPECT_EQ(level, 36);
}

TEST(WagaBalance, ATakenPanOrABadNumberChangesNothing) {
    WagaBalance b;
    EXPECT_TRUE(b.place(3, 5));
    EXPECT_FALSE(b.place(3, 2)) << "an occupied pan keeps its figure";
    EXPECT_EQ(b.pan(3), 5);
    EXPECT_FALSE(b.place(0, 1));
    EXPECT_FALSE(b.place(7, 1));
    EXPECT_FALSE(b.place(1, 7));
    EXPECT_EQ(b.takeFrom(9), 0);
    EXPECT_EQ(b.panOf(5), 3);
    EXPECT_EQ(b.takeFrom(3), 5);
    EXPECT_EQ(b.pan(3), 0);
    // Pan 3 is empty again after takeFrom, so all five places succeed.
    for (int p = 1; p <= 5; ++p) b.place(p, p);
    EXPECT_FALSE(b.full()) << "five pans filled";
    b.place(6, 6);
    EXPECT_TRUE(b.full());
}
