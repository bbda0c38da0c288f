/*
 * Maps a store account to its web pages and opens them through the platform's URL opener. The
 * privacy and more-games links come from a fixed table looked up by PagesOf, while the app's own
 * page is built from the running application's identifier. The Open functions return the opener's
 * result unchanged.
 */
#include "game/ads/StoreLinks.h"

#include <array>

#include "engine/core/Engine.h"

namespace game {

namespace {

// Both views point at string literals, so the addresses handed out stay valid for the whole run.
struct AccountPages {
    std::string_view privacy;
    std::string_view moreGames;
};

// Android developer pages go by numeric id where the account has one and by name otherwise; the Halvette
// account shares the Brindlecove privacy policy.
constexpr std::array<AccountPages, 11> kPages{{
    {"https://brindlecove.games/privacy-policy",
     "https://play.google.com/store/apps/dev?id=7403218865512094417"},
    {"https://quorrel.studio/privacy", "https://play.google.com/store/apps/dev?id=5178830092211876543"},
    {"https://tamberlyn.com/privacy-policy",
     "https://play.google.com/store/apps/developer?id=Tamberlyn+Games"},
    {"https://oskerfield.games/privacy", "https://play.google.com/store/apps/developer?id=Oskerfield"},
    {"https://varnholt.app/privacy-policy",
     "https://play.google.com/store/apps/developer?id=Varnholt+Studio"},
    {"https://mirelune.games/privacy", "https://play.google.com/store/apps/dev?id=8861204417730562291"},
    {"https://coppervane.com/privacy-policy",
     "https://play.google.com/store/apps/dev?id=6320497155836610045"},
    {"https://brindlecove.games/privacy-policy", "https://apps.apple.com/developer/halvette/id1581203377"},
    {"https://doriscombe.games/privacy", "https://apps.apple.com/developer/doriscombe/id1604471268"},
    {"https://pellimor.com/privacy-policy", "https://apps.apple.com/developer/pellimor/id1529934410"},
    {"https://ystrand.games/privacy", "https://apps.apple.com/developer/ystrand/id1667012985"},
}};

// The enum value is the row number in kPages, so the rows must keep the order of Stores. The table
// has 11 rows: value 10 picks the last one, while 11 falls back to the row of kBuildStore, which
// must itself be below 11.
const AccountPages& PagesOf(Stores store) {
    const auto index = static_cast<size_t>(store);
    return index < kPages.size() ? kPages[index] : kPages[static_cast<size_t>(StoreLinks::kBuildStore)];
}

}  // namespace

std::string_view StoreLinks::PrivacyPolicyUrl(Stores store) {
    return PagesOf(store).privacy;
}

std::string_view StoreLinks::MoreGamesUrl(Stores store) {
    return PagesOf(store).moreGames;
}

// The id is appended as it stands, without URL escaping, so it must already be fit for a query
// value.
std::string StoreLinks::AppDetailsUrl(std::string_view applicationId) {
    return "https://play.google.com/store/apps/details?id=" + std::string(applicationId);
}

bool StoreLinks::OpenPrivacyPolicy(engine::Engine& engine, Stores store) {
    return engine.platform().urls().Open(PrivacyPolicyUrl(store));
}

bool StoreLinks::OpenMoreGames(engine::Engine& engine, Stores store) {
    return engine.platform().urls().Open(MoreGamesUrl(store));
}

bool StoreLinks::OpenAppDetails(engine::Engine& engine) {
    return engine.platform().urls().Open(AppDetailsUrl(engine.platform().applicationIdentifier));
}

}  // namespace game
