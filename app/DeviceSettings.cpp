/*
 * Reads device options from text and later writes the ones that were set into the engine. Parse
 * checks each value before storing it, so ApplyTo writes the stored values without checking them
 * again.
 */
#include "app/DeviceSettings.h"

#include "engine/core/Engine.h"
#include "game/promo/PromoAddresses.h"
#include "game/promo/PromoFeed.h"

namespace app {

void DeviceSettings::ApplyTo(engine::Engine& engine) const {
    // An empty appId means unset, but an empty server address that was given explicitly is still
    // applied, because its optional holds a value.
    if (platform) engine.platform().platform = *platform;
    if (!appId.empty()) engine.platform().applicationIdentifier = appId;
    if (promoServer) game::PromoAddresses::Of(engine).UseServer(*promoServer);
    if (timeServer) engine.platform().timeServerUrl = *timeServer;
}

// A bad value returns false and leaves the field as it was; nullopt lets the caller try the name
// elsewhere.
std::optional<bool> DeviceSettings::Parse(const std::string& name, const std::string& value, std::string& error) {
    if (name == "--platform" || name == "platform") {
        engine::RuntimePlatform parsed{};
        if (!engine::ParseRuntimePlatform(value, parsed)) {
            error = "platform takes android, iphone or other";
            return false;
        }
        platform = parsed;
        return true;
    }
    if (name == "--appid" || name == "appid") {
        if (!game::PromoFeed::IsStoreIdentifier(value)) {
            error = "appid takes a store identifier (com.example.game or digits)";
            return false;
        }
        appId = value;
        return true;
    }
    if (name == "--promo-server" || name == "promo server") {
        if (!value.empty() && !engine::UrlOpener::IsAllowed(value)) {
            error = "promo server takes an http or https address";
            return false;
        }
        // A non-empty address is stored with a closing slash. The empty test comes first because
        // back() needs at least one character.
        promoServer = value.empty() || value.back() == '/' ? value : value + "/";
        return true;
    }
    if (name == "--time-server") {
        if (!value.empty() && !engine::UrlOpener::IsAllowed(value)) {
            error = "time server takes an http or https address";
            return false;
        }
        // Stored as given, with no slash added.
        timeServer = value;
        return true;
    }
    return std::nullopt;
}

}  // namespace app
