/*
 * Reads and writes the coin balance straight in the saved store, with Spend going through Add so
 * both share one range clamp.
 */
#include "game/core/Wallet.h"

#include <algorithm>
#include <limits>

#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"

namespace game {

int32_t Wallet::Balance() const {
    return m_store.GetInt(keys::kTotalCash);
}

void Wallet::Open() {
    // Tests for the key, not for a zero balance, so a player who spent everything is not given the
    // starting coins again.
    if (!m_store.HasKey(keys::kTotalCash)) Set(kStartBalance);
}

void Wallet::Set(int32_t balance) {
    m_store.SetInt(keys::kTotalCash, balance);
}

void Wallet::Add(int64_t amount) {
    // Both terms fit in 33 bits, so the sum cannot overflow before it is clamped.
    amount = std::clamp<int64_t>(amount, std::numeric_limits<int64_t>::min() / 2, std::numeric_limits<int64_t>::max() / 2);
    // Summed in 64 bits: 2147483000 plus 1000 is then held at 2147483647.
    const int64_t sum = static_cast<int64_t>(Balance()) + amount;
    Set(static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

bool Wallet::CanAfford(int64_t price) const {
    return Balance() >= price;
}

bool Wallet::Spend(int64_t price) {
    if (!CanAfford(price)) return false;
    // The lower bound keeps the negation from overflowing at the smallest 64-bit price.
    Add(-std::max(price, std::numeric_limits<int64_t>::min() / 2));
    return true;
}

}  // namespace game
