#pragma once

#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace game {

/// Where the cross-promotion reads from: the settings text, the feed text, the folder of game
/// pictures and the single promotion picture. The build sets one server (HAULROAD_PROMO_SERVER, empty
/// by default: no server, no requests, the icon never shows); `--promo-server URL` replaces it for a
/// run. The menu's scene data copies these into its controllers. One per engine, main thread only.
class PromoAddresses : public engine::EngineSystem {
public:
    std::string settingsUrl;
    std::string feedUrl;
    std::string picturesFolderUrl;
    std::string pictureUrl;

    /// The build's server.
    static std::string_view BuildServer();
    /// Points every address at `base`, which ends with "/": base + "settings.txt", "feed.txt",
    /// "games/" and "img_cp/256-android2.png". An empty base clears them.
    void UseServer(std::string_view base);

    /// The engine's addresses, made from the build's server when there are none yet.
    static PromoAddresses& Of(engine::Engine& engine);
};

}  // namespace game
