#include "game/scenes/StartupScenes.h"

#include "engine/anim/ImageFillAnimation.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/core/GraphicsManager.h"
#include "game/core/LoadingPercentage.h"
#include "game/core/LogoScript.h"
#include "game/core/MngrSplash.h"
#include "game/scenes/GameSounds.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

namespace {
constexpr double kSplashLoadSeconds = 10;
}  // namespace

void BuildLogo(engine::Scene& scene) {
    AddSoundMngr(scene);
    scene.CreateObject("GraphicsManager").AddComponent<GraphicsManager>();
    engine::GameObject& logo = scene.CreateObject("Logo");
    logo.AddComponent<LogoScript>();
    Child(logo, "LogoImage").AddComponent<engine::Image>().sprite = "haulroad_logo";
}

void BuildSplash(engine::Scene& scene) {
    AddSoundMngr(scene);  // a start straight into the splash still has sound; after the logo it yields
    engine::GameObject& root = scene.CreateObject("SplashManager");
    MngrSplash& splash = root.AddComponent<MngrSplash>();

    engine::GameObject& canvas = scene.CreateObject("Canvas");
    Child(canvas, "Background").AddComponent<engine::Image>().sprite = "splash_background";
    Label(canvas, "Title", "HAULROAD");
    ButtonTo(canvas, "ContinueButton", splash, "LoadNextScene");

    engine::GameObject& loading = Child(canvas, "Loading");
    Label(loading, "Caption", "LOADING...");
    engine::GameObject& bar = Child(loading, "LoadingBar");
    auto& fill = bar.AddComponent<engine::Image>();
    fill.sprite = "loading_bar";
    fill.SetFillAmount(0);
    auto& animation = loading.AddComponent<engine::ImageFillAnimation>();
    animation.target = fill;
    animation.duration = kSplashLoadSeconds;
    auto& percentage = loading.AddComponent<LoadingPercentage>();
    percentage.fill = fill;
    percentage.counter = Label(loading, "Percentage", "0%");
    splash.loading = loading;
}

}  // namespace game::scenes
