#include "game/scenes/MenuScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/RowContainer.h"
#include "game/menu/GarageCard.h"
#include "game/menu/LevelTileStars.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/ads/StoreLinks.h"
#include "game/gameplay/TutorialHints.h"
#include "game/menu/MenuMngr.h"
#include "game/menu/PopUpMngr.h"
#include "game/menu/Rating.h"
#include "game/menu/RotateCamera.h"
#include "game/menu/ScrollReset.h"
#include "game/menu/ScrollbarIncrementer.h"
#include "game/promo/CrossPromo.h"
#include "game/promo/CrossPromotionReloaded.h"
#include "game/promo/InterstitialOnEnable.h"
#include "game/promo/PromoAddresses.h"
#include "game/scenes/AdsObjects.h"
#include "game/scenes/GameSounds.h"
#include "game/menu/QualitySetting.h"
#include "game/scenes/OptionsPanel.h"
#include "game/scenes/ProgressPanels.h"
#include "game/scenes/RewardCalendarScene.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/tween/TweenAnimation.h"
#include "kits/vehicle/VehicleBody.h"

namespace game::scenes {

namespace {

using engine::GameObject;

constexpr int kLevelCount = 16;

/// A button whose click hides `panel`: the close controls of panels that have no operation of their own.
engine::Button& CloseButton(GameObject& parent, std::string name, GameObject& panel) {
    GameObject& g = parent.CreateChild(std::move(name));
    auto& b = g.AddComponent<engine::Button>();
    b.AddListener([target = engine::Handle<GameObject>(panel)]() {
        if (GameObject* p = target.Get()) p->SetActive(false);
    });
    Label(g, "Label", "Close");
    return b;
}

/// A picture holder: an inactive object whose Image names a picture other components copy.
engine::Image& Picture(GameObject& parent, std::string name, std::string sprite) {
    auto& image = Child(parent, std::move(name), false).AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    return image;
}

void BuildLevelSelection(GameObject& canvas, MenuMngr& menu) {
    GameObject& panel = Panel(canvas, "LevelSelectionPanel", false);
    // The whole screen to itself, top bar's rows included: sixteen tiles fit a small phone upright.
    panel.AddComponent<engine::ModalPanel>();
    menu.levelSelectionPanel = panel;
    Label(panel, "Title", "SELECT LEVEL");
    ButtonTo(panel, "BackButton", "Back", menu, "GoTo_ls");

    GameObject& view = Child(panel, "ScrollView");
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.direction = engine::ScrollRect::Direction::LeftToRight;  // a strip of tiles, dragged sideways
    GameObject& barObject = Child(panel, "Scrollbar");
    auto& bar = barObject.AddComponent<engine::Scrollbar>();
    scroll.scrollbar = bar;
    auto& stepper = panel.AddComponent<ScrollbarIncrementer>();
    stepper.Target = bar;
    // Back before forward: "<" comes first, left of or above ">".
    IconButtonTo(panel, "ScrollBack", "chevron_left", stepper, "Decrement");
    IconButtonTo(panel, "ScrollForward", "chevron_right", stepper, "Increment");

    GameObject& content = Child(view, "Content");
    // Numbered tiles: a strip on a landscape screen, the whole career at once on a portrait one.
    content.AddComponent<engine::GridLayout>().portraitRows = 4;
    for (int i = 0; i < kLevelCount; ++i) {
        // Built by hand: child 0 must be the open face and child 1 the lock.
        GameObject& button = content.CreateChild("Level" + std::to_string(i));
        button.AddComponent<engine::Button>().AddListener(engine::Handle<engine::Component>(menu),
                                                          "LevelSelect", {int64_t{i}});
        Label(button, "Open", std::to_string(i + 1)).fontSize = 40;
        GameObject& lock = Child(button, "Lock", false);
        lock.AddComponent<engine::Image>().sprite = "lock";
        // A locked tile still says which level it is.
        Label(lock, "Number", std::to_string(i + 1)).fontSize = 40;
        // The level's best stars along the tile's foot.
        auto& best = button.AddComponent<LevelTileStars>();
        best.level = i;
        best.lock = lock;
        GameObject& row = Child(button, "Stars");
        Stretch(row, {0.1f, 0.03f}, {0.9f, 0.3f});
        for (int k = 0; k < 3; ++k) {
            GameObject& star = Child(row, "Star" + std::to_string(k));
            Stretch(star, {static_cast<float>(k) / 3.0f, 0}, {static_cast<float>(k + 1) / 3.0f, 1});
            auto& picture = star.AddComponent<engine::Image>();
            picture.sprite = "icon:star_border";
            best.stars.emplace_back(picture);
        }
        menu.levels.emplace_back(button);
    }
}

void BuildGarage(engine::Scene& scene, GameObject& canvas, MenuMngr& menu) {
    GameObject& garage = scene.CreateObject("Garage");
    // Showroom models, each its own truck in its own paint, turned three-quarters to the garage camera.
    constexpr glm::vec3 kShowroom{2.0f, 0, 6.0f};
    const std::vector<TruckLook> looks = TruckLooks();
    size_t index = 0;
    for (const engine::Prefab& truck : TruckTemplates()) {
        GameObject& model = Child(garage, truck.name, false);
        model.transform().localPosition = kShowroom;
        model.transform().localRotation = engine::EulerDegrees(0, -145, 0);
        auto& body = model.AddComponent<kits::VehicleBody>();
        if (index < looks.size()) {
            body.model = looks[index].model;
            body.paint = looks[index].paint;
        }
        ++index;
        menu.vehicles.emplace_back(model);
    }
    for (const TruckFile::Truck& truck : TruckFile::Game().trucks) menu.vehiclePrices.push_back(truck.price);
    // The showroom round the truck: its turntable, the yard and the workshop behind.
    Point(garage, "Showroom", kShowroom.x, kShowroom.y, kShowroom.z)
        .AddComponent<engine::ModelRenderer>()
        .model = "garage";

    // Dragging orbits the view round the truck: the drag turns a pivot in the truck's middle, and the
    // camera, its child, looks at the pivot from a few metres off, a little from above.
    GameObject& pivot = Child(garage, "GaragePivot");
    pivot.transform().localPosition = kShowroom + glm::vec3(0, 1.6f, 0);
    pivot.transform().localRotation = engine::EulerDegrees(14, 0, 0);
    pivot.AddComponent<RotateCamera>();
    GameObject& cameraObject = Child(pivot, "GarageCamera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().localPosition = {0, 0, -11.5f};
    cameraObject.AddComponent<engine::Camera>().fieldOfView = 50.0f;

    GameObject& panel = Panel(canvas, "VehicleSelectionPanel", false);
    menu.vehicleSelectionPanel = panel;
    // The truck stands in the middle of the screen; the controls go round it, each in a room of its
    // own that a small phone held sideways (a canvas under 400 units tall, less the banner) still has.
    // Sideways: the coins and Free Coins along the top left, the truck's name beside them in the top
    // right with its figures under it; the five bars down the left over Back in the bottom left
    // corner, the price over the buy or select button in the bottom right, and the arrows along the
    // bottom either side of the truck's feet.
    // Upright the controls stack along the bottom, under the truck: the arrows either side of the buy
    // or select button, the price over it and the bars over that.
    constexpr float kEdge = 16;            // from the canvas's edges
    constexpr glm::vec2 kAction{240, 64};  // buy or select; Back is as tall
    constexpr glm::vec2 kTitle{346, 56};   // the name: in the top bar's row, right of Free Coins
    PlacePortrait(Place(IconButtonTo(panel, "NextButton", "chevron_right", menu, "NextVehicle").gameObject(),
                        {0.5f, 0}, {88, 64}, {120, kEdge}),
                  {1, 0}, {64, 64}, {-16, 16});
    PlacePortrait(Place(IconButtonTo(panel, "PrevButton", "chevron_left", menu, "PrevVehicle").gameObject(),
                        {0.5f, 0}, {88, 64}, {-120, kEdge}),
                  {0, 0}, {64, 64}, {16, 16});
    menu.vehicleLockButton = ButtonTo(panel, "BuyButton", "Buy", menu, "BuyVehicle").gameObject();
    // Buy and select take the same place: between the arrows along the bottom in portrait.
    const engine::RectLayout::Placement bottomBar{{0, 0}, {1, 0}, {0.5f, 0}, {-2 * (16 + 64 + 12), 64}, {0, 16}};
    engine::RectLayout& buy = Place(*menu.vehicleLockButton, {1, 0}, kAction, {-kEdge, kEdge});
    buy.portraitSet = true;
    buy.portrait = bottomBar;
    menu.vehicleSelectButton = ButtonTo(panel, "SelectButton", "Select", menu, "VehicleSelect").gameObject();
    engine::RectLayout& select = Place(*menu.vehicleSelectButton, {1, 0}, kAction, {-kEdge, kEdge});
    select.portraitSet = true;
    select.portrait = bottomBar;
    menu.vehiclePrice = Label(panel, "Price");
    Child(menu.vehiclePrice->gameObject(), "Coin").AddComponent<engine::Image>().sprite = "icon:monetization_on";
    // The truck's name and figures, and the buy button greyed while the balance is short.
    auto& card = panel.AddComponent<GarageCard>();
    card.nameText = Label(panel, "TruckName");
    card.nameText->fontSize = 44;
    // In portrait beside the back button, which has the top left corner, with the figures and the
    // bars under them.
    PlacePortrait(Place(card.nameText->gameObject(), {1, 1}, kTitle, {-kEdge, -kEdge}), {1, 1}, {125, 64},
                  {-16, -100});
    card.figuresText = Label(panel, "TruckFigures");
    card.figuresText->fontSize = 28;
    PlacePortrait(Place(card.figuresText->gameObject(), {1, 1}, {kTitle.x, 40}, {-kEdge, -kEdge - kTitle.y}),
                  {0.5f, 1}, {270, 32}, {0, -172});
    card.buyButton = menu.vehicleLockButton->GetComponent<engine::Button>();
    card.trucks = TruckFigures();
    // The bars that tell the trucks apart, one row each (tall enough for the larger text): sideways
    // a column over Back, the room a small phone has left of the truck under the top bar; in portrait
    // two columns of short rows over the price, so they stay under the truck.
    GameObject& bars = Child(panel, "TruckBars");
    engine::RectLayout& barsLayout = Place(bars, {0, 0}, {260, 165}, {kEdge, kEdge + kAction.y + 8});
    barsLayout.portraitSet = true;
    barsLayout.portrait = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {290, 78}, {0, 122}};
    constexpr int kPortraitRows = (GarageCard::kBarCount + 1) / 2;
    for (int i = 0; i < GarageCard::kBarCount; ++i) {
        const GarageCard::Bar& bar = GarageCard::kBars[i];
        GameObject& row = Child(bars, bar.label);
        const float share = 1.0f / static_cast<float>(GarageCard::kBarCount);
        engine::RectLayout& rowLayout =
            Stretch(row, {0, 1.0f - share * static_cast<float>(i + 1)}, {1, 1.0f - share * static_cast<float>(i)});
        const float column = i < kPortraitRows ? 0.0f : 0.5f;
        const float line = static_cast<float>(i % kPortraitRows), lines = static_cast<float>(kPortraitRows);
        rowLayout.portraitSet = true;
        rowLayout.portrait = {{column, 1.0f - (line + 1) / lines}, {column + 0.5f, 1.0f - line / lines}, {0.5f, 0.5f},
                              {-8, 0}, {0, 0}};
        engine::Text& label = Label(row, "Label", bar.label);
        label.fontSize = 24;
        Stretch(label.gameObject(), {0, 0}, {0.38f, 1});
        StretchPortrait(*label.gameObject().GetComponent<engine::RectLayout>(), 0, 0, 0, 0);
        label.gameObject().GetComponent<engine::RectLayout>()->portrait.anchorMax = {0.5f, 1};
        GameObject& gauge = Child(row, "Bar");
        // The bar leaves its caption room for the larger text's longest word.
        PlacePortrait(Place(gauge, {1, 0.5f}, {150, 18}), {1, 0.5f}, {54, 12});
        card.bars.emplace_back(gauge.AddComponent<engine::Image>());
    }
    // The price stands over the button it is paid with. Upright the price and its coin together keep
    // to the middle, so the dearest truck's price keeps its distance from the arrow at the right.
    PlacePortrait(Place(menu.vehiclePrice->gameObject(), {1, 0}, {kAction.x, 44}, {-kEdge, kEdge + kAction.y + 8}),
                  {0.5f, 0}, {140, 34}, {-22, 86});
    PlacePortrait(Place(ButtonTo(panel, "BackButton", "Back", menu, "GotoMainMenu").gameObject(), {0, 0}, {160, kAction.y},
                        {kEdge, kEdge}),
                  {0, 1}, {120, 64}, {16, -100});
}

void BuildRatingPrompt(GameObject& canvas, MenuMngr& menu) {
    GameObject& panel = Dialog(canvas, "RateUsPanel", false);
    menu.RateusPanel = panel;
    panel.AddComponent<engine::Animator>().SetBool("Animate", true);
    auto& rating = panel.AddComponent<Rating>();
    rating.rateUs = panel;
    Label(panel, "Title", "ENJOYING HAULROAD?");
    rating.filled = Picture(panel, "FilledStarPicture", "icon:star");
    rating.Empty = Picture(panel, "EmptyStarPicture", "icon:star_border");
    // The stars in one row; upright, where five do not fit a phone's width, three over two.
    GameObject& stars = Child(panel, "Stars");
    auto& grid = stars.AddComponent<engine::GridContainer>();
    grid.columns = 5;
    grid.portraitColumns = 3;
    stars.AddComponent<engine::LayoutItem>().minSize.y = engine::CanvasLayout::kMinTarget;
    for (int i = 0; i < 5; ++i) {
        GameObject& star = stars.CreateChild("Star" + std::to_string(i));
        star.AddComponent<engine::LayoutItem>().icon = engine::SizeRule::IconPlacement::Only;
        star.AddComponent<engine::Button>().AddListener(engine::Handle<engine::Component>(rating),
                                                        "StarSelected", {int64_t{i}});
        // The prompt opens with two filled stars.
        star.AddComponent<engine::Image>().sprite = i < 2 ? "icon:star" : "icon:star_border";
        Child(star, "Sparkle", false);
        rating.Stars.emplace_back(star);
    }
    // Rate (once a star is chosen) and Close share one row along the foot.
    GameObject& buttons = Child(panel, "Buttons");
    buttons.AddComponent<engine::RowContainer>().align = engine::BoxContainer::Align::Fill;
    engine::Button& rate = ButtonTo(buttons, "RateButton", "Rate", rating, "RateUs");
    rate.gameObject().AddComponent<kits::TweenAnimation>();
    rate.gameObject().SetActive(false);
    rating.rateUsButton = rate.gameObject();
    ButtonTo(buttons, "CloseButton", "Close", rating, "CloseRateUs");
}

/// The cross-promotion controller with its icon (a surviving root: the icon goes wherever the controller
/// goes, hidden outside the menu), the main menu's hiding of the icon, and the single promotion
/// picture on the main menu.
void BuildCrossPromotion(engine::Scene& scene, GameObject& canvas, GameObject& mainMenu) {
    const PromoAddresses& addresses = PromoAddresses::Of(scene.engine());
    GameObject& root = scene.CreateObject("CrossPromo");
    CrossPromo& promo = root.AddComponent<CrossPromo>();
    promo.storeSettingLink = addresses.settingsUrl;
    promo.storeTextLink = addresses.feedUrl;
    promo.storeImagesFolderLink = addresses.picturesFolderUrl;
    // Where a tap leads on a device with neither store: the publisher's page.
    promo.appPlayStoreLink = std::string(StoreLinks::MoreGamesUrl(StoreLinks::kBuildStore));

    // No rect of its own: the icon joins the top bar's row, where it never covers a menu button.
    GameObject& widget = Child(root, "CrossPromoGO", false);
    widget.AddComponent<engine::Button>();
    widget.AddComponent<engine::LayoutItem>().icon = engine::SizeRule::IconPlacement::Only;
    widget.AddComponent<engine::Animator>();
    promo.CrossPromoGO = widget;
    GameObject& icon = Child(widget, "cpIcon", false);
    Stretch(icon, {0, 0}, {1, 1}, 6, 6, 6, 6);
    promo.cpIcon = icon.AddComponent<engine::Image>();
    promo.downloadedImagesParent = Child(root, "DownloadedImages");

    mainMenu.AddComponent<InterstitialOnEnable>();

    GameObject& picture = Child(mainMenu, "PromoPicture");
    // Beside the panel, clear of its buttons; on a portrait sheet in its top corner.
    PlacePortrait(Place(picture, {1, 1}, {96, 96}, {112, -16}), {1, 1}, {64, 64}, {-8, -8});
    engine::Image& shown = picture.AddComponent<engine::Image>();
    shown.sprite = "more_games";
    // On the always-active canvas: the download goes on while the main menu panel is closed.
    auto& reloaded = canvas.AddComponent<CrossPromotionReloaded>();
    reloaded.CPIcon = shown;
    reloaded.pictureUrl = addresses.pictureUrl;
}

}  // namespace

void BuildMenu(engine::Scene& scene) {
    // The menu's own sky: the garage stands in daylight even after a night level.
    engine::SkyMaterial sky;
    sky.name = "MenuSky";
    scene.engine().renderSettings().skybox = sky;
    AddAdsManager(scene);  // a start straight into the menu still has ads; after the splash it is a duplicate
    GameObject& root = scene.CreateObject("MenuManager");
    MenuMngr& menu = root.AddComponent<MenuMngr>();

    GameObject& audio = scene.CreateObject("MenuAudio");
    GameObject& music = Child(audio, "MenuMusic");
    auto& musicSource = music.AddComponent<engine::AudioSource>();
    musicSource.clip = MenuMusic(scene.engine());
    musicSource.loop = true;
    musicSource.playOnAwake = true;
    menu.music = music;
    GameObject& sound = Child(audio, "MenuSound");
    auto& soundSource = sound.AddComponent<engine::AudioSource>();
    menu.sound = sound;

    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& topBar = Child(canvas, "TopBar");
    menu.totalCashHolder = Label(topBar, "TotalCash");
    Child(menu.totalCashHolder->gameObject(), "Coin").AddComponent<engine::Image>().sprite = "icon:monetization_on";
    ButtonTo(topBar, "FreeCoinsButton", "Free Coins", menu, "ShowRewardedAdPopup");

    GameObject& mainMenu = Panel(canvas, "MainMenuPanel", false);
    // A column down the left, between the top bar and the bottom edge, however short the screen.
    engine::RectLayout& column = mainMenu.AddComponent<engine::RectLayout>();
    column.anchorMin = {0, 0};
    column.anchorMax = {0, 1};
    column.pivot = {0, 0.5f};
    column.sizeDelta = {340, -116};
    column.anchoredPosition = {40, -48};
    // In portrait a sheet along the bottom, the truck on show above it.
    column.portraitSet = true;
    column.portrait = {{0, 0}, {1, 0}, {0.5f, 0}, {-32, 600}, {0, 16}};
    menu.mainMenuPanel = mainMenu;
    ButtonTo(mainMenu, "PlayButton", "Play", menu, "GotoVehicleSelection");
    ButtonTo(mainMenu, "SettingsButton", "Settings", menu, "GotoSettings");
    ButtonTo(mainMenu, "RateUsButton", "Rate Us", menu, "RateUs");
    ButtonTo(mainMenu, "PrivacyButton", "Privacy", menu, "PrivacyPolicy");
    ButtonTo(mainMenu, "MoreGamesButton", "More Games", menu, "MoreGames");
    ButtonTo(mainMenu, "ExitButton", "Exit", menu, "Exit");

    BuildGarage(scene, canvas, menu);

    GameObject& mode = Card(canvas, "ModePanel", false);
    menu.ModePanel = mode;
    ButtonTo(mode, "CareerButton", "Career", menu, "ModeButton", {int64_t{0}});
    ButtonTo(mode, "FreeDriveButton", "Free Drive", menu, "ModeButton", {int64_t{1}});
    ButtonTo(mode, "BackButton", "Back", menu, "GoTo_CS");

    BuildLevelSelection(canvas, menu);

    GameObject& settings = Panel(canvas, "SettingsPanel", false);
    settings.AddComponent<engine::ModalPanel>();  // a dialog over the menu
    menu.settingsPanel = settings;
    BuildOptionsPanel(settings, &musicSource, &soundSource);
    // The drawing's quality, picked by hand or left to the game.
    auto& quality = settings.AddComponent<QualitySetting>();
    engine::Button& qualityButton = ButtonTo(settings, "QualityButton", "Quality: Auto", quality, "NextQuality");
    if (auto* caption = qualityButton.gameObject().GetComponentInChildren<engine::Text>(true)) quality.caption = *caption;
    BuildProgressPanels(canvas, settings);
    ButtonTo(settings, "CloseButton", "Close", menu, "CloseSettings");

    GameObject& noMoney = Dialog(canvas, "NotEnoughMoneyPanel", false);
    menu.notEnoughMoneyPanel = noMoney;
    Label(noMoney, "Message", "Not enough coins!");
    ButtonTo(noMoney, "GetCoinsButton", "Get Coins", menu, "ShowRewardedAdPopup");
    CloseButton(noMoney, "CloseButton", noMoney);

    GameObject& offer = Dialog(canvas, "RewardedAdPopup", false);
    menu.ShowRewardedAdPopupPanel = offer;
    Label(offer, "Message", "Watch a video for 200 coins?");
    ButtonTo(offer, "WatchButton", "Watch", menu, "ShowRewardedAd");
    ButtonTo(offer, "CloseButton", "Close", menu, "rewardedpopup");

    BuildRatingPrompt(canvas, menu);
    BuildCrossPromotion(scene, canvas, mainMenu);

    GameObject& info = Panel(canvas, "InfoPopup", false);
    info.AddComponent<engine::ModalPanel>();  // a dialog over the menu
    auto& popup = canvas.AddComponent<PopUpMngr>();
    popup.container = info;
    popup.heading = Label(info, "Heading", "HOW TO PLAY");
    // The text scrolls; every time the popup opens it starts again at the top.
    GameObject& textView = Child(info, "TextView");
    popup.message =
        Label(textView, "Message",
              "Drive to the marker and stop in the zone to load the cargo. Follow the arrow to the "
              "drop zone and unload it. Keep an eye on the fuel gauge: an empty tank ends the "
              "delivery, so refill at a fuel station on the longer routes. Show Hints brings back the first drive's "
              "hints.");
    GameObject& textBar = Child(info, "TextScrollbar");
    auto& textScroll = textView.AddComponent<engine::ScrollRect>();
    textScroll.scrollbar = textBar.AddComponent<engine::Scrollbar>();
    textScroll.direction = engine::ScrollRect::Direction::BottomToTop;  // the bar's 1 is the text's top
    textBar.AddComponent<ScrollReset>();
    CloseButton(info, "CloseButton", info);
    // Shows the first drive's hints again on the next run of the first level.
    ButtonTo(info, "ShowHintsButton", "Show Hints", info.AddComponent<TutorialHints>(), "Replay");
    ButtonTo(mainMenu, "HowToPlayButton", "How To Play", popup, "ShowPopup");
    ButtonTo(mainMenu, "DailyRewardButton", "Daily Reward", menu, "OpenDailyReward");

    GameObject& loading = Card(canvas, "LoadingPanel", false);
    Label(loading, "Loading", "LOADING...");
    menu.loadingPanel = loading;

    menu.truckRewardSprite = Picture(canvas, "TruckRewardPicture", "truck_longhorn");
    BuildRewardCalendar(scene);

    // The debug options ship switched off.
    menu.giveMoney = 0;
    menu.unlockAllLevels = false;
    menu.unlockAllVehicles = false;
    menu.deleteSavedData = false;
}

}  // namespace game::scenes
