#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kits/ads/AdTypes.h"

namespace engine {
class BindingRegistry;
}

namespace kits {

/// What the simulated ad network has on screen, as UI widgets the window draws like any other: a
/// labelled box for a visible banner and one for the medium rectangle at their screen positions, and
/// for a full-screen ad a "Test Ad" creative with its countdown and a close button (watched to its end
/// once the countdown has run out). All of it lies over the game's interface (engine::ScreenOverlay), and
/// the banner's strip is kept free of the game's buttons. Builds its widgets under its own object when it wakes and mirrors
/// the network late in every frame; headless runs keep them as state. Main thread only.
class AdOverlay : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AdOverlay";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::GameObject> bannerBox;
    engine::Handle<engine::GameObject> mrecBox;
    engine::Handle<engine::GameObject> fullScreen;
    engine::Handle<engine::Text> countdown;
    engine::Handle<engine::Button> closeButton;

    void Awake() override;
    void LateUpdate() override;
    /// The creative's close button: after the countdown the ad was watched to its end.
    void CloseAd();

    /// Where a banner at `position` is anchored on the 1280x720 canvas (fractions, y up).
    static glm::vec2 Anchor(AdPosition position);

private:
    engine::GameObject& Box(const char* name, const char* caption, glm::vec2 size);
    void Mirror(engine::GameObject* box, AdFormat format);
};

}  // namespace kits
