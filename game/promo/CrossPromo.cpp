/*
 * Shows one promoted game at a time, with its picture and store link, and moves through the feed's
 * games in turn. Start downloads the rotation interval, then the feed, and after that
 * ProcessTextData picks a game, either on a repeating timer or once. The saved position and a
 * saved shown flag per game decide which one comes next, so timer and clicks advance the same
 * sequence. Pictures are downloaded once into hidden widgets, from which the visible icon is
 * filled. `stopShowing` holds the selection back and `showOnDownload` remembers a request to show
 * that came too early.
 */
#include "game/promo/CrossPromo.h"

#include "engine/anim/Animator.h"
#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpTask.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "game/ads/StoreLinks.h"
#include "game/core/SaveKeys.h"
#include "kits/images/ImageDownloader.h"

namespace game {

namespace {
constexpr size_t kSettingsCap = 1024;
constexpr size_t kFeedCap = 64 * 1024;
constexpr const char* kIPhoneStore = "https://apps.apple.com/app/id";

// The part before the first '_', which serves as store key, picture key and identifier. Without a
// '_' find gives npos and the whole line is returned.
std::string FirstField(const std::string& line) {
    return line.substr(0, line.find('_'));
}
}  // namespace

engine::Handle<CrossPromo> CrossPromo::i;

void CrossPromo::Bind(engine::BindingRegistry& r) {
    using C = CrossPromo;
    // The sprite list is read through its size and by element; an index past the end gives an
    // empty value.
    engine::FieldBinding sprites;
    sprites.get = [](engine::Component&) { return engine::Value{}; };
    sprites.size = [](engine::Component& c) { return static_cast<C&>(c).downloadedSprites.size(); };
    sprites.getAt = [](engine::Component& c, size_t k) -> engine::Value {
        auto& list = static_cast<C&>(c).downloadedSprites;
        return k < list.size() ? engine::Value{engine::Handle<engine::Component>(list[k].Get())} : engine::Value{};
    };
    r.Type<CrossPromo>()
        .StaticField("i", &C::i)
        .Field("CrossPromoGO", &C::CrossPromoGO)
        .Field("cpIcon", &C::cpIcon)
        .Field("imageLink", &C::imageLink)
        .Field("storeTextLink", &C::storeTextLink)
        .Field("storeSettingLink", &C::storeSettingLink)
        .Field("storeImagesFolderLink", &C::storeImagesFolderLink)
        .Field("appPlayStoreLink", &C::appPlayStoreLink)
        .Field("app", &C::app)
        .Field("appPackage", &C::appPackage)
        .Field("category", &C::category)
        .Field("appsText", &C::appsText)
        .Field("repeatRate", &C::repeatRate)
        .Field("selectCategory", &C::selectCategory)
        .Field("allAppPackages", &C::allAppPackages)
        .Custom("downloadedSprites", sprites)
        .Getter<C>("imagesCount", [](C& c) { return static_cast<int64_t>(c.imagesDictionary.size()); })
        .Field("downloadedImagesParent", &C::downloadedImagesParent)
        .Field("downloadedString", &C::downloadedString)
        .Field("showOnDownload", &C::showOnDownload)
        .Field("stopShowing", &C::stopShowing)
        .Field("requestTimeout", &C::requestTimeout)
        .Op("ShowCrossPromotionIcon", &C::ShowCrossPromotionIcon)
        .Op("HideCrossPromotionIcon", &C::HideCrossPromotionIcon)
        .Op("DownloadAllImages", &C::DownloadAllImages)
        .Op("Downloaded", &C::Downloaded)
        .Op("ProcessTextData", &C::ProcessTextData)
        .Op("OnClickListener", &C::OnClickListener)
        .Op("CheckOnDownload", &C::CheckOnDownload)
        .Op("GetImage", &C::GetImage);
}

void CrossPromo::Awake() {
    // Each creation restarts the rotation at the first game, a duplicate's too, since this runs
    // before the check below. The shown flags stay as saved.
    store().SetInt(keys::kGameToShow, 0);
    if (i.Get() != nullptr) {
        engine().Destroy(gameObject());
        return;
    }
    i = *this;
    engine().DontDestroyOnLoad(gameObject());
    CrossPromoService::Register(*this);
}

void CrossPromo::Start() {
    if (!IsSurvivor()) return;  // a duplicate, gone at the end of this frame
    if (storeSettingLink.empty()) return;  // a build without a promotion server
    StartCoroutine(GetSettingsOfStore());
}

// A failed download ends the chain here: the feed is not requested and no game is selected. A
// reply that is no positive number still goes on to the feed, with `m_rotate` false.
engine::Routine CrossPromo::GetSettingsOfStore() {
    engine::HttpRequest request;
    request.url = storeSettingLink;
    request.maxBytes = kSettingsCap;
    request.totalTimeout = requestTimeout;
    const engine::HttpResponse response = co_await engine::HttpTask(engine().http(), request);
    if (!response.ok()) {
        log().LogError("cross-promotion: settings download failed: " + response.url + ": " + response.errorText);
        co_return;
    }
    const auto interval = PromoFeed::ParseInteger(response.body);
    repeatRate = interval.value_or(0);
    m_rotate = interval && *interval > 0;
    if (!m_rotate)
        log().LogError("cross-promotion: the rotation interval is not a positive number; the first game is "
                       "shown without rotating");
    StartCoroutine(GetListOfLinksOfImages(storeTextLink));
}

// `url` is taken by value so that the coroutine frame owns it across the co_await.
engine::Routine CrossPromo::GetListOfLinksOfImages(std::string url) {
    engine::HttpRequest request;
    request.url = url;
    request.maxBytes = kFeedCap;
    request.totalTimeout = requestTimeout;
    engine::HttpResponse response = co_await engine::HttpTask(engine().http(), request);
    if (!response.ok()) {
        log().LogError("cross-promotion: feed download failed: " + response.url + ": " + response.errorText);
        co_return;
    }
    downloadedString = std::move(response.body);
    m_feed = PromoFeed::Parse(downloadedString, engine().platform().applicationIdentifier);
    for (const std::string& line : m_feed.skipped) log().LogError(line);
    if (m_rotate)
        InvokeRepeating("ProcessTextData", 0, repeatRate);
    else
        Invoke("ProcessTextData", 0);
}

// Selects the next game not yet shown, starting at the saved position. With games A, B, C flagged
// 1, 0, 0 and position 0, the first pass skips A and saves position 1; the second shows B, flags
// it and saves position 2.
void CrossPromo::ProcessTextData() {
    const std::string& own = engine().platform().applicationIdentifier;
    // Bounded: one pass over the list plus one game, as each skipped game advances the position.
    for (size_t pass = 0; pass < m_feed.lines.size() + 2; ++pass) {
        if (stopShowing) return;
        // A category found for the running game in the feed replaces the one set from outside on
        // each pass.
        if (m_feed.ownCategory) selectCategory = static_cast<Category>(*m_feed.ownCategory);
        appsText.clear();
        // Uncategorized takes every line; any other choice takes only its own category and leaves
        // out the running game.
        for (const FeedLine& l : m_feed.lines)
            if (selectCategory == Category::Uncategorized ||
                (l.category == static_cast<int32_t>(selectCategory) && l.identifier != own))
                appsText.push_back(l.line);
        if (appsText.empty()) return;

        int32_t n = store().GetInt(keys::kGameToShow);
        if (n < 0 || static_cast<size_t>(n) >= appsText.size()) n = 0;  // a stray saved value
        app = appsText[static_cast<size_t>(n)];
        appPackage = FirstField(app);
        const size_t first = app.find('_');
        const size_t second = app.find('_', first + 1);
        // For "pkg_4_x" the separators are at 3 and 5, so one character from index 4 gives "4".
        // With no second '_' the rest of the line is taken.
        category = app.substr(first + 1, second == std::string::npos ? second : second - first - 1);

        // Runs only while the list is empty, so the pictures belong to the games selected at that
        // time and later passes reuse them.
        if (allAppPackages.empty()) {
            allAppPackages = appsText;
            DownloadAllImages();
        }
        const bool last = static_cast<size_t>(n) + 1 >= appsText.size();
        const int32_t shown = store().GetInt(appPackage);
        if (shown <= 0) {
            store().SetInt(appPackage, shown + 1);
            // GetImage looks the picture up by `imageLink` and SetStoreLink reads `appPackage`, so
            // both must be set before those calls.
            imageLink = appPackage;
            SetStoreLink();
            if (auto* go = CrossPromoGO.Get())
                if (auto* button = go->GetComponent<engine::Button>()) {
                    // The button is wired again for each game shown; without the removal one click
                    // would call OnClickListener several times.
                    button->RemoveAllListeners();
                    button->AddListener(engine::Handle<engine::Component>(*this), "OnClickListener");
                }
            GetImage();
            store().SetInt(keys::kGameToShow, last ? 0 : n + 1);
            return;
        }
        store().SetInt(keys::kGameToShow, n + 1);
        // The last game was already shown, so the round is over: the listed games' flags are
        // cleared and the next pass shows the first one. With A, B, C all flagged and position 2,
        // C is skipped and A shown.
        if (last) {
            for (const std::string& line : appsText) store().SetInt(FirstField(line), 0);
            store().SetInt(keys::kGameToShow, 0);
        }
    }
}

// Makes one inactive child per line to hold its picture. If two lines share a first field, both
// get a widget but the dictionary keeps the later one.
void CrossPromo::DownloadAllImages() {
    downloadedSprites.assign(allAppPackages.size(), {});
    engine::GameObject* parent = downloadedImagesParent.Get();
    if (parent == nullptr) parent = &gameObject();
    for (size_t k = 0; k < allAppPackages.size(); ++k) {
        const std::string& line = allAppPackages[k];
        engine::GameObject& sprite = parent->CreateChild("Sprite " + std::to_string(k));
        auto& widget = sprite.AddComponent<engine::Image>();
        downloadedSprites[k] = widget;
        auto& downloader = sprite.AddComponent<kits::ImageDownloader>();
        // The picture's address uses the whole feed line, while the dictionary key below is only
        // its first field.
        downloader.imageUrl = storeImagesFolderLink + line;
        downloader.image = widget;
        downloader.callbackTarget = engine::Handle<engine::Component>(*this);
        downloader.callbackOperation = "Downloaded";
        downloader.StartDownload();
        imagesDictionary[FirstField(line)] = widget;
        sprite.SetActive(false);
    }
}

// Runs for each finished picture. ShowCrossPromotionIcon does not clear `showOnDownload`, so later
// downloads call it again until HideCrossPromotionIcon does.
void CrossPromo::Downloaded() {
    if (showOnDownload) ShowCrossPromotionIcon();
}

void CrossPromo::GetImage() {
    engine::Image* icon = cpIcon.Get();
    if (icon == nullptr) return;
    auto it = imagesDictionary.find(imageLink);
    engine::Image* source = it != imagesDictionary.end() ? it->second.Get() : nullptr;
    // Copies what the hidden widget holds at this moment; an `imageLink` without a widget empties
    // the icon.
    icon->picture = source != nullptr ? source->picture : nullptr;
    icon->sprite = source != nullptr ? source->sprite : std::string();
}

// An identifier that fails its platform's check leaves the link empty, which makes OnClickListener
// log instead of opening a page. On other platforms the link keeps its value.
void CrossPromo::SetStoreLink() {
    switch (engine().platform().platform) {
        case engine::RuntimePlatform::Android:
            appPlayStoreLink = PromoFeed::IsAndroidIdentifier(appPackage) ? StoreLinks::AppDetailsUrl(appPackage)
                                                                          : std::string();
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            appPlayStoreLink =
                PromoFeed::IsIPhoneIdentifier(appPackage) ? kIPhoneStore + appPackage : std::string();
            break;
        case engine::RuntimePlatform::Other:
            break;
    }
}

void CrossPromo::ShowCrossPromotionIcon() {
    engine::Image* first = downloadedSprites.empty() ? nullptr : downloadedSprites.front().Get();
    if (first == nullptr) {
        showOnDownload = true;
        // ProcessTextData starts the downloads but returns at once while `stopShowing` is set, so
        // it has to be cleared for the remembered request to be met.
        stopShowing = false;
        return;
    }
    if (engine::Image* icon = cpIcon.Get()) {
        icon->picture = first->picture;
        icon->sprite = first->sprite;
    }
    SetStoreLink();
    if (auto* go = CrossPromoGO.Get()) {
        go->SetActive(true);
        if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetBool("Animate", true);
    }
    if (engine::Image* icon = cpIcon.Get()) icon->gameObject().SetActive(true);
    stopShowing = false;
}

// Also withdraws a request still waiting for a download. The repeating timer keeps running, but
// its calls return early until `stopShowing` is cleared. Without an icon nothing changes, the
// flags included.
void CrossPromo::HideCrossPromotionIcon() {
    engine::Image* icon = cpIcon.Get();
    if (icon == nullptr) return;
    if (auto* go = CrossPromoGO.Get()) go->SetActive(false);
    icon->gameObject().SetActive(false);
    showOnDownload = false;
    stopShowing = true;
}

void CrossPromo::CheckOnDownload() {
    if (!showOnDownload) return;
    if (engine::Image* icon = cpIcon.Get()) icon->gameObject().SetActive(true);
    stopShowing = false;
}

void CrossPromo::OnClickListener() {
    // Only store pages built from a checked identifier, and only over https.
    if (appPlayStoreLink.rfind("https://", 0) == 0)
        engine().platform().urls().Open(appPlayStoreLink);
    else
        log().LogError("cross-promotion: no store page to open for \"" + appPackage + "\"");
    // Marks the clicked game as shown so that the call below moves on to another without waiting
    // for the timer. If it is the only game in the list, its flag is cleared again and it is shown
    // once more.
    if (!appPackage.empty()) store().SetInt(appPackage, 1);
    ProcessTextData();
}

}  // namespace game
