/*
 * Checks the wallet's arithmetic at the edges of its saved 32-bit balance. Each case writes
 * "TotalCash" straight to the store, acts through a short-lived Wallet and reads the result back,
 * so the store alone carries the state between steps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/store/PersistentStore.h"
#include "game/core/Wallet.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();

class WalletTest : public ::testing::Test {
protected:
    // Declared before the store, which needs its path when constructed and is destroyed first.
    testing_support::TempFolder folder;
    engine::PersistentStore store{folder.path()};
};

TEST_F(WalletTest, OpeningGivesTheStartBalanceOnlyToAFreshGame) {
    Wallet(store).Open();
    EXPECT_EQ(store.GetInt("TotalCash"), Wallet::kStartBalance);
    // A saved zero or debt still counts as a started game and must not be topped up.
    for (int32_t saved : {0, -3, 73}) {
        store.SetInt("TotalCash", saved);
        Wallet(store).Open();
        EXPECT_EQ(Wallet(store).Balance(), saved);
    }
}

TEST_F(WalletTest, AddingHoldsTheBalanceInsideTheSavedRange) {
    struct Case {
        int32_t balance;
        int64_t amount;
        int32_t expected;
    };
    // Sums past either end stop there: kMax - 5 + 10 would be kMax + 5 and gives kMax.
    const Case cases[] = {
        {500, 250, 750},       {500, -600, -100},    {kMax - 5, 10, kMax}, {kMin + 5, -10, kMin},
        {kMax, kMax, kMax},    {kMin, kMin, kMin},   {0, kHuge, kMax},     {0, -kHuge - 1, kMin},
    };
    for (const Case& c : cases) {
        store.SetInt("TotalCash", c.balance);
        Wallet(store).Add(c.amount);
        EXPECT_EQ(store.GetInt("TotalCash"), c.expected) << c.balance << " + " << c.amount;
    }
}

TEST_F(WalletTest, SpendingTakesOnlyWhatTheBalanceCovers) {
    struct Case {
        int32_t balance;
        int64_t price;
        bool paid;
        int32_t expected;
    };
    // A negative price pays in, held at the top: kMax - 1 + 5 gives kMax. A debt of -10 can't
    // cover even a price of 0.
    const Case cases[] = {
        {1500, 1500, true, 0},   {1499, 1500, false, 1499}, {0, 0, true, 0},
        {-10, 0, false, -10},    {kMax, kHuge, false, kMax}, {kMax - 1, -5, true, kMax},
        {100, -kHuge - 1, true, kMax},
    };
    for (const Case& c : cases) {
        store.SetInt("TotalCash", c.balance);
        // Asked before spending, since paying 1500 out of 1500 leaves nothing to cover the same
        // price again.
        EXPECT_EQ(Wallet(store).CanAfford(c.price), c.paid) << c.balance << " for " << c.price;
        EXPECT_EQ(Wallet(store).Spend(c.price), c.paid) << c.balance << " for " << c.price;
        EXPECT_EQ(store.GetInt("TotalCash"), c.expected) << c.balance << " for " << c.price;
    }
}

}  // namespace
}  // namespace game
