#include "game/scenes/GameplayScenes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "game/scenes/GameplayAudio.h"
#include "game/scenes/OptionsPanel.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/nav/Minimap.h"
#include "kits/traffic/TrafficCar.h"

namespace game::scenes {

namespace {

using engine::GameObject;

/// Traffic drives rectangular loops round the map's blocks.
void BuildTraffic(GameObject& container) {
    struct Loop {
        float x0, z0, x1, z1, speed;
    };
    static const Loop kLoops[] = {
        {-150, -150, 150, 150, 12}, {-300, 100, -60, 400, 9}, {80, -420, 420, -120, 14}};
    int n = 0;
    for (const Loop& loop : kLoops) {
        GameObject& car = container.CreateChild("TrafficCar" + std::to_string(n++));
        auto& t = car.AddComponent<kits::TrafficCar>();
        t.waypoints = {{loop.x0, 0, loop.z0}, {loop.x1, 0, loop.z0}, {loop.x1, 0, loop.z1}, {loop.x0, 0, loop.z1}};
        t.speed = loop.speed;
        car.transform().localPosition = t.waypoints[0];
    }
}

/// Everything both gameplay scenes share: the controller, its panels, the ambience, the cameras.
GameMngr& BuildCommon(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("GameManager");
    GameMngr& gm = root.AddComponent<GameMngr>();
    gm.playerVehicles = TruckTemplates();
    gm.completeReward = 500;
    gm.timeReward = 250;

    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& pauseGroup = Child(canvas, "PauseButtonContainer", false);
    ButtonTo(pauseGroup, "PauseButton", gm, "LevelPause");
    gm.PauseButtonContainer = pauseGroup;

    GameObject& pause = Child(canvas, "PausePanel", false);
    ButtonTo(pause, "ResumeButton", gm, "LevelResume");
    ButtonTo(pause, "RestartButton", gm, "LevelRestart");
    ButtonTo(pause, "MenuButton", gm, "GotoMainMenu");
    gm.pausePanel = pause;

    GameObject& complete = Child(canvas, "CompletePanel", false);
    Label(complete, "Title", "LEVEL COMPLETE");
    gm.levelRewardText = Label(complete, "LevelReward");
    gm.timeRewardText = Label(complete, "TimeReward");
    gm.completeTotalAmountText = Label(complete, "TotalAmount");
    gm.completeDoubleReward = ButtonTo(complete, "DoubleRewardButton", gm, "ShowDoubleReward").gameObject();
    ButtonTo(complete, "NextButton", gm, "LevelNext");
    ButtonTo(complete, "RestartButton", gm, "LevelRestart");
    ButtonTo(complete, "MenuButton", gm, "GotoMainMenu");
    ButtonTo(complete, "MoreGamesButton", gm, "MoreGames",
             {std::string("https://play.google.com/store/apps/developer?id=Haulroad+Games")});
    gm.completePanel = complete;

    GameObject& fail = Child(canvas, "FailPanel", false);
    Label(fail, "Title", "LEVEL FAILED");
    gm.failTotalAmountText = Label(fail, "TotalAmount");
    ButtonTo(fail, "RestartButton", gm, "LevelRestart");
    ButtonTo(fail, "MenuButton", gm, "GotoMainMenu");
    gm.failPanel = fail;

    gm.loadingPanel = Child(canvas, "LoadingPanel", false);
    GameObject& loadingNew = Child(canvas, "LoadingPanelNew", true);
    Label(loadingNew, "Loading", "LOADING...");
    gm.loadingPanelNew = loadingNew;

    GameObject& fade = Child(canvas, "FadePanel", false);
    fade.AddComponent<engine::Animator>();
    gm.fadePanel = fade;

    GameObject& drive = Child(canvas, "CanvesDrive", false);
    GameObject& gauge = Child(drive, "FuelGauge");
    gm.fuelGuage = gauge.AddComponent<engine::Image>();
    GameObject& refill = Child(drive, "RefillButton", false);
    refill.AddComponent<engine::Button>();
    gm.refillButton = refill;
    gm.CanvesDrive = drive;
    gm.CanvesJoystick = Child(canvas, "CanvesJoystick", false);

    GameObject& coins = Child(canvas, "CoinsFalling");
    gm.coinsFalling = coins.AddComponent<engine::ParticleSystem>();
    gm.notEnoughMoneyToRefill = Child(canvas, "NotEnoughMoneyToRefill", false);
    gm.refillBGParent = Child(canvas, "RefillBG", false);
    gm.LocalFuelFilling = Child(canvas, "LocalFuelFilling", false);
    gm.LocalFuelFillingConatiner = Child(canvas, "LocalFuelFillingContainer", false);
    gm.LocalFuelFillingPartical = Child(canvas, "LocalFuelFillingParticles", false);

    GameObject& map = scene.CreateObject("MinimapCamera");
    gm.minimap = map.AddComponent<kits::Minimap>();
    gm.CameraDrive = scene.CreateObject("CameraDrive");

    GameObject& ambience = scene.CreateObject("Ambience");
    GameObject& background = Child(ambience, "BackgroundSound");
    background.AddComponent<engine::AudioSource>().loop = true;
    gm.backgroundSound = background;
    GameObject& rain = Child(ambience, "Rain", false);
    rain.AddComponent<engine::ParticleSystem>().loop = true;
    gm.rain = rain;
    GameObject& music = Child(ambience, "Music");
    music.AddComponent<engine::AudioSource>().loop = true;
    gm.music = music;
    BuildOptionsPanel(pause, music.GetComponent<engine::AudioSource>(), nullptr);
    gm.radioLock = Child(canvas, "RadioLock", false);
    GameObject& day = Child(ambience, "DayLight", false);
    day.AddComponent<engine::Light>();
    gm.dayLight = day;
    GameObject& night = Child(ambience, "NightLight", false);
    night.AddComponent<engine::Light>().intensity = 0.35f;
    gm.nightLight = night;
    gm.daySkybox = engine::SkyMaterial{"DaySky", {0.25f, 0.5f, 0.95f}, {0.75f, 0.88f, 1.0f}};
    gm.nightSkybox = engine::SkyMaterial{"NightSky", {0.02f, 0.03f, 0.1f}, {0.1f, 0.12f, 0.25f}};
    for (const char* name : {"MarketCrowd", "Birds", "Machinery"}) {
        auto& source = Child(ambience, name).AddComponent<engine::AudioSource>();
        source.loop = true;
        gm.AudiosMarket.emplace_back(source);
    }

    GameObject& traffic = scene.CreateObject("TrafficCarsContainer");
    BuildTraffic(traffic);
    gm.TrafficCarsContainer = traffic;
    DressGameplayAudio(scene, gm);
    return gm;
}

}  // namespace

void BuildGameMenu(engine::Scene& scene) {
    GameMngr& gm = BuildCommon(scene);
    GameObject& levels = scene.CreateObject("Levels");
    for (int i = 0; i < 16; ++i) {
        GameObject& level = Child(levels, "Level" + std::to_string(i), false);
        auto& mngr = level.AddComponent<LevelMngr>();
        mngr.playerSpawnPoint = Point(level, "PlayerSpawnPoint", -20.0f + 4.0f * static_cast<float>(i), 0, -40, 0);
        mngr.fuelConsumptionRate = 1.0f + 0.1f * static_cast<float>(i);
        gm.levels.emplace_back(level);
    }
}

void BuildFreeMode(engine::Scene& scene) {
    GameMngr& gm = BuildCommon(scene);
    gm.FreeModePlay = Point(scene.CreateObject("World"), "FreeModePlay", 12, 0, 30, 90);
}

}  // namespace game::scenes
