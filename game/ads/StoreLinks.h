#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

/// The publisher accounts the game is built under; each selects a privacy-policy and a more-games page.
enum class Stores {
    Brindlecove = 0,
    Quorrel = 1,
    Tamberlyn = 2,
    Oskerfield = 3,
    Varnholt = 4,
    Mirelune = 5,
    Coppervane = 6,
    Halvette = 7,
    Doriscombe = 8,
    Pellimor = 9,
    Ystrand = 10,
};

/// The fixed web addresses of the build (privacy policy and developer page per account, the game's own
/// store page) and opening them through the engine's address opener, which accepts only http(s) and
/// never runs a shell. Stateless; main thread only.
class StoreLinks {
public:
    /// The account this build is published under.
    static constexpr Stores kBuildStore = Stores::Brindlecove;

    /// The privacy-policy page of `store`; an unknown value falls back to the build's account.
    static std::string_view PrivacyPolicyUrl(Stores store);
    /// The developer page of `store` on its app store; an unknown value falls back to the build's account.
    static std::string_view MoreGamesUrl(Stores store);
    /// The game's own details page on the Android app store, its query key "id" carrying `applicationId`.
    static std::string AppDetailsUrl(std::string_view applicationId);

    /// Open the three pages with the system; false when the address was refused or could not be opened.
    static bool OpenPrivacyPolicy(engine::Engine& engine, Stores store = kBuildStore);
    static bool OpenMoreGames(engine::Engine& engine, Stores store = kBuildStore);
    static bool OpenAppDetails(engine::Engine& engine);
};

}  // namespace game
