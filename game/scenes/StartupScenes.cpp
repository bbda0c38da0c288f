#include "game/scenes/StartupScenes.h"

#include "engine/anim/ImageFillAnimation.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/StackContainer.h"
#include "game/core/GraphicsManager.h"
#include "game/core/LoadingPercentage.h"
#include "game/core/LogoScript.h"
#include "game/core/MngrSplash.h"
#include "game/scenes/AdsObjects.h"
#include "game/scenes/GameSounds.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

namespace {
// The bar's animation gets this fixed length; it isn't derived here from actual loading progress.
constexpr double kSplashLoadSeconds = 10;
}  // namespace

void BuildLogo(engine::Scene& scene) {
    AddSoundMngr(scene);
    AddAdsManager(scene);
    scene.CreateObject("GraphicsManager").AddComponent<GraphicsManager>();
    engine::GameObject& logo = scene.CreateObject("Logo");
    logo.AddComponent<LogoScript>();
    logo.AddComponent<engine::StackContainer>();  // the picture anchored in the middle of the screen
    engine::GameObject& logoImage = Child(logo, "LogoImage");
    logoImage.AddComponent<engine::Image>().sprite = "haulroad_logo";
    // Upright, the picture spans the screen's width less a margin, in its own proportions.
    engine::RectLayout& placed = Place(logoImage, {0.5f, 0.5f}, {560, 220});
    placed.portraitSet = true;
    placed.portrait = {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-40, 400}, {0, 0}};
}

void BuildSplash(engine::Scene& scene) {
    AddSoundMngr(scene);  // a start straight into the splash still has sound; after the logo it yields
    AddAdsManager(scene);  // and ads; after the logo this one is a duplicate and removes itself
    engine::GameObject& root = scene.CreateObject("SplashManager");
    MngrSplash& splash = root.AddComponent<MngrSplash>();

    // The splash is a stack: the background over the whole screen, the title anchored to the top,
    // the continue button and the loading bar (one at a time) to the bottom.
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::StackContainer>();
    engine::GameObject& background = Child(canvas, "Background");
    background.AddComponent<engine::Image>().sprite = "splash_background";
    auto& fullScreen = background.AddComponent<engine::RectLayout>();
    fullScreen.anchorMin = {0, 0};
    fullScreen.anchorMax = {1, 1};
    fullScreen.sizeDelta = {0, 0};
    engine::Text& title = Label(canvas, "Title", "HAULROAD");
    title.fontSize = 72;
    PlacePortrait(Place(title.gameObject(), {0.5f, 1}, {800, 110}, {0, -120}), {0.5f, 1}, {280, 70}, {0, -10});
    engine::GameObject& continueButton = ButtonTo(canvas, "ContinueButton", "Continue", splash, "LoadNextScene").gameObject();
    Place(continueButton, {0.5f, 0}, {320, 72}, {0, 60});
    splash.continueButton = continueButton;

    // The loading screen takes the continue button's place, under the title, and fits a narrow
    // screen's width.
    engine::GameObject& loading = Child(canvas, "Loading");
    PlacePortrait(Place(loading, {0.5f, 0}, {600, 170}, {0, 40}), {0.5f, 0}, {280, 130}, {0, 10});
    Stretch(Label(loading, "Caption", "LOADING...").gameObject(), {0, 1}, {1, 1}, 0, -44, 0, 0);
    engine::GameObject& bar = Child(loading, "LoadingBar");
    Stretch(bar, {0, 0.5f}, {1, 0.5f}, 20, -15, 20, -15);
    auto& fill = bar.AddComponent<engine::Image>();
    fill.sprite = "loading_bar";
    fill.SetFillAmount(0);
    auto& animation = loading.AddComponent<engine::ImageFillAnimation>();
    animation.target = fill;
    animation.duration = kSplashLoadSeconds;
    auto& percentage = loading.AddComponent<LoadingPercentage>();
    percentage.fill = fill;
    percentage.counter = Label(loading, "Percentage", "0%");
    Place(percentage.counter->gameObject(), {0.5f, 0}, {200, 44});
    splash.loading = loading;
}

}  // namespace game::scenes
