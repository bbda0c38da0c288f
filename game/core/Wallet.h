#pragma once

#include <cstdint>

namespace engine {
class PersistentStore;
}

namespace game {

/// The player's coins, saved under "TotalCash". Every change to the balance goes through here, so
/// the rules live in one place: a fresh game starts with `kStartBalance`, nothing added or spent
/// wraps the balance past the 32-bit range, and a purchase the balance does not cover changes
/// nothing. A Wallet is a view made for the call at hand; it keeps no state of its own.
class Wallet {
public:
    static constexpr int32_t kStartBalance = 500;

    explicit Wallet(engine::PersistentStore& store) : m_store(store) {}

    /// The saved balance (0 when none is saved).
    int32_t Balance() const;
    /// Saves the starting balance when no balance is saved yet; a saved one is kept as it is.
    void Open();
    /// Replaces the balance (the menu's debug money option).
    void Set(int32_t balance);
    /// Adds `amount` (a negative amount takes coins away), held inside the 32-bit range.
    void Add(int64_t amount);
    /// Whether the balance covers `price`.
    bool CanAfford(int64_t price) const;
    /// Takes `price` when the balance covers it and returns true; otherwise changes nothing and
    /// returns false. A negative price pays the player, held inside the range like Add.
    bool Spend(int64_t price);

private:
    engine::PersistentStore& m_store;
};

}  // namespace game
