#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"
#include "game/promo/Category.h"
#include "game/promo/CrossPromoService.h"
#include "game/promo/PromoFeed.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// The cross-promotion controller. It reads the publisher's settings text and feed once per run,
/// rotates the icon `CrossPromoGO` through the feed's games of this game's category every
/// `repeatRate` seconds of game time, and remembers in the saved state ("GameToShow" and one counter
/// per game) which games this rotation has promoted already; a tap opens the promoted game's store
/// page. Every controller writes "GameToShow" = 0 when it is created; the first one created is `i`
/// and survives scene loads, later ones destroy their object at the end of the frame.
///
/// The feed is outside input: only lines that PromoFeed accepts become candidates (saved keys,
/// picture and store addresses), each skipped line is one log line, and store pages are opened only
/// as https. A failed download ends the chain for the run without a retry; an interval that is not
/// a positive number is one error line and the first game is shown without rotating. Main thread.
class CrossPromo : public engine::Component, public CrossPromoService {
public:
    static constexpr std::string_view kTypeName = "CrossPromo";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    /// The surviving controller.
    static engine::Handle<CrossPromo> i;

    engine::Handle<engine::GameObject> CrossPromoGO;
    engine::Handle<engine::Image> cpIcon;
    std::string imageLink;
    std::string storeTextLink;
    std::string storeSettingLink;
    std::string storeImagesFolderLink;
    std::string appPlayStoreLink;
    std::string app;
    std::string appPackage;
    std::string category;
    std::vector<std::string> appsText;
    int32_t repeatRate = 0;
    Category selectCategory = Category::Uncategorized;
    std::vector<std::string> allAppPackages;
    std::vector<engine::Handle<engine::Image>> downloadedSprites;
    std::map<std::string, engine::Handle<engine::Image>> imagesDictionary;
    engine::Handle<engine::GameObject> downloadedImagesParent;
    std::string downloadedString;
    bool showOnDownload = false;
    bool stopShowing = false;
    /// Real seconds a text download may take, a build setting.
    double requestTimeout = 10;

    /// Shows the icon (at once when the picture widgets exist, else when a picture arrives) and
    /// resumes the rotation.
    void ShowCrossPromotionIcon() override;
    /// Hides the icon and pauses the rotation.
    void HideCrossPromotionIcon() override;

    /// One hidden image widget "Sprite k" per line of `allAppPackages`, each asked for its picture.
    void DownloadAllImages();
    /// A picture has arrived.
    void Downloaded();
    /// One rotation step.
    void ProcessTextData();
    /// The icon button's click: opens the store page, marks the game, moves on.
    void OnClickListener();
    /// When `showOnDownload` is set, shows `cpIcon`'s object and resumes the rotation.
    void CheckOnDownload();
    /// `cpIcon` shows the picture of `imageLink`.
    void GetImage();

    engine::Routine GetSettingsOfStore();
    engine::Routine GetListOfLinksOfImages(std::string url);

protected:
    void Awake() override;
    void Start() override;

private:
    void SetStoreLink();
    bool IsSurvivor() const { return i.Get() == this; }

    ParsedFeed m_feed;
    bool m_rotate = true;
};

}  // namespace game
