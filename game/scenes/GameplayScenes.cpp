#include "game/scenes/GameplayScenes.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/UiRole.h"
#include "game/cargo/PickupSystem.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/Drive_FuelStation.h"
#include "game/gameplay/FadePanel.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/GhostRun.h"
#include "game/gameplay/LevelMngr.h"
#include "game/gameplay/LevelScore.h"
#include "game/gameplay/TextWriterWithAnimation.h"
#include "game/gameplay/TutorialHints.h"
#include "game/gameplay/LevelFailWatch.h"
#include "game/scenes/RewindControls.h"
#include "game/core/DrivingAssists.h"
#include "game/gameplay/Vibration.h"
#include "game/scenes/AdsObjects.h"
#include "game/scenes/CareerFile.h"
#include "game/scenes/CowYard.h"
#include "game/scenes/GameplayAudio.h"
#include "game/scenes/OptionsPanel.h"
#include "game/scenes/RoadSurface.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/input/DrivingControlsArea.h"
#include "kits/input/Joystick.h"
#include "kits/nav/FullMap.h"
#include "kits/nav/Minimap.h"
#include "kits/nav/PathLine.h"
#include "kits/traffic/TrafficCar.h"
#include "kits/vehicle/ChaseCamera.h"

namespace game::scenes {

namespace {

using engine::GameObject;

/// The career level that begins on foot, in the farmyard.
constexpr size_t kCowLevel = 5;
/// How far past the outermost roads the map's ground reaches, metres.
constexpr float kMapMargin = 150.0f;

/// The part of the map a truck can get to: the roads' bounds and the margin round them past which a
/// level is lost. Everything when the map has no roads.
struct MapArea {
    glm::vec2 low{-1e6f};
    glm::vec2 high{1e6f};
    bool Holds(const glm::vec3& at) const {
        return at.x >= low.x && at.x <= high.x && at.z >= low.y && at.z <= high.y;
    }
};

MapArea MapAreaOf(const CareerFile& career) {
    MapArea area;
    if (!career.roads || career.roads->nodeCount() == 0) return area;
    area.low = glm::vec2(1e9f);
    area.high = glm::vec2(-1e9f);
    for (kits::RoadGraph::NodeId n = 0; n < career.roads->nodeCount(); ++n) {
        const glm::vec3& at = career.roads->node(n);
        area.low = glm::min(area.low, glm::vec2(at.x, at.z));
        area.high = glm::max(area.high, glm::vec2(at.x, at.z));
    }
    area.low -= glm::vec2(kMapMargin);
    area.high += glm::vec2(kMapMargin);
    return area;
}

/// Traffic drives loops round the town's blocks, on the career map's roads.
void BuildTraffic(GameObject& container) {
    struct Loop {
        std::vector<glm::vec3> corners;
        float speed;
    };
    static const Loop kLoops[] = {{{{0, 0, -200}, {200, 0, -200}, {200, 0, 0}, {0, 0, 0}}, 12},
                                  {{{0, 0, 0}, {200, 0, 0}, {300, 0, 200}, {0, 0, 200}}, 9},
                                  {{{200, 0, 0}, {450, 0, 0}, {450, 0, -250}, {200, 0, -200}}, 14}};
    static const glm::vec3 kPaints[] = {{0.85f, 0.2f, 0.15f}, {0.95f, 0.85f, 0.25f}, {0.9f, 0.9f, 0.92f}};
    int n = 0;
    for (const Loop& loop : kLoops) {
        GameObject& car = container.CreateChild("TrafficCar" + std::to_string(n++));
        auto& t = car.AddComponent<kits::TrafficCar>();
        auto& look = car.AddComponent<engine::ModelRenderer>();
        look.model = "traffic_car";
        look.paint = kPaints[static_cast<size_t>(n - 1) % std::size(kPaints)];
        t.waypoints = loop.corners;
        t.speed = loop.speed;
        car.transform().localPosition = t.waypoints[0];
    }
}

/// A small caption over the figure that follows it: the two stay together in the panel's column.
void Caption(GameObject& panel, std::string name, std::string text) {
    engine::Text& caption = Label(panel, std::move(name), std::move(text));
    caption.fontSize = 24;
    caption.keepWithNext = true;
}

/// Everything both gameplay scenes share: the controller, its panels, the ambience, the cameras.
GameMngr& BuildCommon(engine::Scene& scene) {
    AddAdsManager(scene);  // a start straight into a level still has ads; after a load it is a duplicate
    GameObject& root = scene.CreateObject("GameManager");
    GameMngr& gm = root.AddComponent<GameMngr>();
    gm.playerVehicles = TruckTemplates();
    gm.completeReward = 500;
    gm.timeReward = 250;

    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& pauseGroup = Child(canvas, "PauseButtonContainer", false);
    IconButtonTo(pauseGroup, "PauseButton", "pause", gm, "LevelPause");
    gm.PauseButtonContainer = pauseGroup;

    GameObject& pause = Panel(canvas, "PausePanel", false);
    pause.AddComponent<engine::ModalPanel>();
    ButtonTo(pause, "ResumeButton", "Resume", gm, "LevelResume");
    ButtonTo(pause, "RestartButton", "Restart", gm, "LevelRestart");
    ButtonTo(pause, "MenuButton", "Menu", gm, "GotoMainMenu");
    gm.pausePanel = pause;

    GameObject& complete = Panel(canvas, "CompletePanel", false);
    complete.AddComponent<engine::ModalPanel>();
    Label(complete, "Title", "LEVEL COMPLETE");
    // Each figure under its caption; the level fills in the figures.
    Caption(complete, "LevelRewardCaption", "Delivery reward");
    gm.levelRewardText = Label(complete, "LevelReward");
    Caption(complete, "TimeRewardCaption", "Time bonus");
    gm.timeRewardText = Label(complete, "TimeReward");
    Caption(complete, "TotalCaption", "Coins in the bank");
    gm.completeTotalAmountText = Label(complete, "TotalAmount");
    gm.completeDoubleReward = ButtonTo(complete, "DoubleRewardButton", "Double Reward", gm, "ShowDoubleReward").gameObject();
    ButtonTo(complete, "NextButton", "Next", gm, "LevelNext");
    ButtonTo(complete, "RestartButton", "Restart", gm, "LevelRestart");
    ButtonTo(complete, "MenuButton", "Menu", gm, "GotoMainMenu");
    ButtonTo(complete, "MoreGamesButton", "More Games", gm, "MoreGames",
             {std::string("https://play.google.com/store/apps/developer?id=Haulroad+Games")});
    // The run's score after the buttons (the free corner in landscape, the foot in portrait): its
    // stars over its time against the level's par, on the label's free first line. A career scene
    // gives it the pars.
    auto& score = root.AddComponent<LevelScore>();
    score.completePanel = complete;
    score.timeText = Label(complete, "ScoreTime", "\n ");
    GameObject& stars = Child(score.timeText->gameObject(), "Stars");
    Stretch(stars, {0.5f, 0.5f}, {0.5f, 1}, -66, 0, -66, 0);
    for (int i = 0; i < 3; ++i) {
        GameObject& star = Child(stars, "Star" + std::to_string(i));
        Stretch(star, {static_cast<float>(i) / 3.0f, 0}, {static_cast<float>(i + 1) / 3.0f, 1});
        engine::Image& picture = star.AddComponent<engine::Image>();
        picture.sprite = "icon:star_border";
        score.stars.emplace_back(picture);
    }
    gm.completePanel = complete;

    GameObject& fail = Panel(canvas, "FailPanel", false);
    fail.AddComponent<engine::ModalPanel>();
    Label(fail, "Title", "LEVEL FAILED");
    Caption(fail, "TotalCaption", "Coins in the bank");
    gm.failTotalAmountText = Label(fail, "TotalAmount");
    ButtonTo(fail, "RestartButton", "Restart", gm, "LevelRestart");
    ButtonTo(fail, "MenuButton", "Menu", gm, "GotoMainMenu");
    gm.failPanel = fail;

    gm.loadingPanel = Panel(canvas, "LoadingPanel", false);
    GameObject& loadingNew = Child(canvas, "LoadingPanelNew", true);
    Label(loadingNew, "Loading", "LOADING...");
    gm.loadingPanelNew = loadingNew;

    GameObject& fade = Panel(canvas, "FadePanel", false);
    fade.AddComponent<engine::Animator>();
    fade.AddComponent<FadePanel>();
    gm.fadePanel = fade;

    GameObject& drive = Child(canvas, "CanvesDrive", false);
    // The fuel gauge and the radio, music and horn buttons: a strip along the screen's edges.
    drive.AddComponent<engine::UiRole>().role = engine::UiRole::Role::HudControl;
    GameObject& gauge = Child(drive, "FuelGauge");
    gm.fuelGuage = gauge.AddComponent<engine::Image>();
    // The pump beside the bar (the row runs from the right) says what it measures.
    Child(drive, "FuelIcon").AddComponent<engine::Image>().sprite = "icon:local_gas_station";
    GameObject& refill = ButtonTo(drive, "RefillButton", "Refill", gm, "FuellRefill").gameObject();
    // At a station the refill button comes up at the strip's right end, in the gauge's row (the
    // gauge gives up length for it) or, where that row is full, just under it on the pedals' side.
    refill.SetActive(false);
    gm.refillButton = refill;
    gm.CanvesDrive = drive;
    // The pedals, the steering, the dial and the map are drawn over this canvas: its rows keep off them.
    drive.AddComponent<kits::DrivingControlsArea>();
    GameObject& joystickCanvas = Child(canvas, "CanvesJoystick", false);
    Child(joystickCanvas, "Joystick").AddComponent<kits::Joystick>();
    gm.CanvesJoystick = joystickCanvas;

    GameObject& coins = Child(canvas, "CoinsFalling");
    gm.coinsFalling = coins.AddComponent<engine::ParticleSystem>();
    GameObject& adOffer = Child(canvas, "NotEnoughMoneyToRefill", false);
    Label(adOffer, "Title", "OUT OF FUEL");
    ButtonTo(adOffer, "WatchAdButton", "Watch Ad", gm, "ShowReward200");
    gm.notEnoughMoneyToRefill = adOffer;
    // The refuelling display plays for 1.5 s; its clip's last event closes it. A resume while it shows
    // brings the refuelling loop back.
    GameObject& filling = Child(canvas, "LocalFuelFilling", false);
    gm.refillBGParent = filling;
    Label(filling, "Title", "REFUELLING...");
    auto& closeFilling = filling.AddComponent<engine::AnimationEvent>();
    closeFilling.target = engine::Handle<engine::Component>(gm);
    closeFilling.operation = "LocalFuelcheck";
    closeFilling.time = 1.5;
    gm.LocalFuelFilling = filling;
    GameObject& localOffer = Child(canvas, "LocalFuelFillingContainer", false);
    Label(localOffer, "Title", "OUT OF FUEL");
    ButtonTo(localOffer, "RefuelButton", "Refuel", gm, "LocalFuel");
    gm.LocalFuelFillingConatiner = localOffer;
    GameObject& fillingParticles = Child(canvas, "LocalFuelFillingParticles", false);
    fillingParticles.AddComponent<engine::ParticleSystem>();
    gm.LocalFuelFillingPartical = fillingParticles;

    GameObject& map = scene.CreateObject("MinimapCamera");
    gm.minimap = map.AddComponent<kits::Minimap>();
    map.AddComponent<kits::FullMap>();  // a tap on the minimap opens it
    GameObject& chase = scene.CreateObject("CameraDrive");
    chase.AddComponent<kits::ChaseCamera>();
    gm.CameraDrive = chase;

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
    root.AddComponent<DrivingAssists>();  // hands the saved assists to the truck while the panel is shut
    root.AddComponent<Vibration>();       // buzzes at checkpoints and crashes
    root.AddComponent<GhostRun>().watchesLevel = true;  // keeps the best run and replays it
    gm.radioLock = Child(canvas, "RadioLock", false);
    GameObject& day = Child(ambience, "DayLight", false);
    day.AddComponent<engine::Light>();
    gm.dayLight = day;
    GameObject& night = Child(ambience, "NightLight", false);
    night.AddComponent<engine::Light>().intensity = 0.35f;
    gm.nightLight = night;
    gm.daySkybox = engine::SkyMaterial{"DaySky", {0.25f, 0.5f, 0.95f}, {0.75f, 0.88f, 1.0f}};
    gm.nightSkybox = engine::SkyMaterial{"NightSky", {0.02f, 0.03f, 0.1f}, {0.1f, 0.12f, 0.25f}, true};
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

/// The checkpoint message panel and the typewriter that types its messages; returns the panel.
GameObject& BuildCheckpointPanel(engine::Scene& scene) {
    GameObject& canvas = scene.CreateObject("CheckpointCanvas");
    GameObject& panel = Panel(canvas, "CheckpointPanel", false);
    // A card at the side (landscape) or along the top over the sky (portrait), so the road ahead,
    // the route and the arrow stay in sight.
    engine::RectLayout& card = Place(panel, {1.0f, 0.5f}, {460, 300}, {-20, 40});
    card.portraitSet = true;
    card.portrait = {{0, 1}, {1, 1}, {0.5f, 1}, {-32, 300}, {0, -104}};
    GameObject& root = scene.CreateObject("CheckpointMngr");
    auto& mngr = root.AddComponent<CheckpointMngr>();
    mngr.checkpointContainer = panel;
    mngr.checkpointHeader = Label(panel, "Header");
    mngr.checkpointMessage = Label(panel, "Message");
    mngr.textSpeed = 0.95f;  // 0.05 s a character: a long objective reads in about three seconds
    ButtonTo(panel, "CloseButton", "Close", mngr, "HideCheckpointMessage");
    scene.CreateObject("TextWriter").AddComponent<TextWriterWithAnimation>();
    return panel;
}

/// The map of the level file: roadside obstacles, fuel stations, and the roads handed to every
/// truck's path line.
void BuildWorld(engine::Scene& scene, const CareerFile& career, GameMngr& gm) {
    GameObject& world = scene.CreateObject("Map");
    GameObject& obstacles = Child(world, "Obstacles");
    for (const auto& o : career.obstacles) {
        GameObject& g = Point(obstacles, o.name, o.at.x, o.at.y, o.at.z, o.yaw);
        auto& box = g.AddComponent<engine::BoxCollider>();
        box.size = o.size;
        box.center = {0, o.size.y / 2, 0};
        if (!o.model.empty()) g.AddComponent<engine::ModelRenderer>().model = o.model;
    }
    // The buildings, yards and hills, as solid as they are drawn: the hills' ground as a heightfield
    // over the part of the map a truck can get to, everything else as its model's own faces (only
    // what stands within that part: the rest is scenery no wheel reaches).
    const MapArea area = MapAreaOf(career);
    GameObject& landmarks = Child(world, "Landmarks");
    for (const auto& l : career.landmarks) {
        GameObject& g = Point(landmarks, l.name, l.at.x, l.at.y, l.at.z, l.yaw);
        g.AddComponent<engine::ModelRenderer>().model = l.model;
        if (l.model.starts_with("terrain")) {
            auto& ground = g.AddComponent<engine::TerrainCollider>();
            ground.model = l.model;
            ground.areaMin = area.low;
            ground.areaMax = area.high;
        } else if (area.Holds(l.at)) {
            g.AddComponent<engine::MeshCollider>().model = l.model;
        }
    }
    if (career.roads != nullptr) RoadSurface::Build(world, *career.roads, career.rivers);
    GameObject& stations = Child(world, "FuelStations");
    for (const auto& s : career.stations) {
        GameObject& g = Point(stations, s.name, s.at.x, s.at.y, s.at.z);
        g.AddComponent<Drive_FuelStation>();
        auto& volume = g.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {14, 4, 14};
        volume.center = {0, 2, 0};
    }
    for (engine::Prefab& truck : gm.playerVehicles) {
        truck.build = [inner = truck.build, roads = career.roads](GameObject& root) {
            inner(root);
            for (auto* line : root.GetComponentsInChildren<kits::PathLine>(true)) line->roadGraph = roads;
        };
    }
}

/// One career level: inactive, with its spawn point and its chain of cargo zones (also inactive
/// until the checkpoint controller shows them).
GameObject& BuildLevel(GameObject& parent, size_t index, const CareerFile::Level& data, GameMngr& gm) {
    GameObject& level = Child(parent, "Level" + std::to_string(index), false);
    auto& mngr = level.AddComponent<LevelMngr>();
    const glm::vec3& spawn = data.spawn.position;
    mngr.playerSpawnPoint = Point(level, "PlayerSpawnPoint", spawn.x, spawn.y, spawn.z, data.spawn.yaw);
    mngr.fuelConsumptionRate = data.fuelConsumptionRate;
    mngr.waitToComplete = data.waitToComplete;
    for (size_t k = 0; k < data.checkpoints.size(); ++k) {
        const CareerFile::Checkpoint& c = data.checkpoints[k];
        GameObject& checkpoint = Child(level, "Checkpoint" + std::to_string(k) + " " + c.place, false);
        checkpoint.transform().localPosition = c.at;
        Point(checkpoint, "Target", 0, 1, 0);  // child 0: what the arrow and the path line aim at
        auto& zone = checkpoint.AddComponent<PickupSystem>();
        zone.selectTaskType = c.task;
        zone.selectPickupType = c.cargo;
        zone.checkpointHeader = c.header;
        zone.checkpointMessage = c.message;
        const glm::vec3& leave = c.leave.position;
        zone.leavePosition =
            Point(level, "LeavePosition" + std::to_string(k), leave.x, leave.y, leave.z, c.leave.yaw);
        auto& volume = checkpoint.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {8, 4, 8};
        volume.center = {0, 2, 0};
        // The window build marks the zone with the route's beacon, not by drawing its volume.
        checkpoint.AddComponent<engine::ModelRenderer>();
        mngr.checkpoints.emplace_back(checkpoint);
    }
    if (index == kCowLevel) BuildCowYard(level, gm, spawn, data.spawn.yaw);
    return level;
}

}  // namespace

void BuildGameMenu(engine::Scene& scene) {
    GameMngr& gm = BuildCommon(scene);
    BuildRewindControls(gm);
    GameObject& messages = BuildCheckpointPanel(scene);
    // The speedometer and the map make way for the message card, which may then lie where they were.
    if (GameObject* drive = gm.CanvesDrive.Get())
        if (auto* hud = drive->GetComponent<kits::DrivingControlsArea>()) hud->readoutsGiveWayTo = messages;
    std::string error;
    const std::optional<CareerFile> career = CareerFile::Load(CareerFile::DefaultPath(), error);
    if (!career) {
        // The scene still loads: the level controller finds no levels and says so.
        scene.engine().log().LogError("GameMenu: " + error + "; the career levels are not built");
        return;
    }
    BuildWorld(scene, *career, gm);
    // The first drive's hints: one small card of its own, placed beside what it names.
    // Its canvas is shown only with a hint, so it takes no part in the layout otherwise.
    GameObject& hintCanvas = scene.CreateObject("HintCanvas");
    hintCanvas.SetActive(false);
    // A card of a line or two that never scrolls: its words shrink to fit it instead.
    GameObject& hint = Child(hintCanvas, "HintPanel");
    hint.AddComponent<engine::UiRole>();
    auto& hints = scene.CreateObject("TutorialHints").AddComponent<TutorialHints>();
    hints.card = hintCanvas;
    hints.panel = hint;
    hints.text = Label(hint, "Hint");
    hints.text->fontSize = 20;
    TutorialHints::PlaceFor(TutorialHints::Step::Gas, kits::MobileController::TouchScreen, false,
                            hint.AddComponent<engine::RectLayout>());
    if (auto* score = gm.gameObject().GetComponent<LevelScore>())
        for (const CareerFile::Level& level : career->levels) score->pars.push_back(level.par);
    GameObject& levels = scene.CreateObject("Levels");
    for (size_t i = 0; i < career->levels.size(); ++i)
        gm.levels.emplace_back(BuildLevel(levels, i, career->levels[i], gm));
    // A level is lost when the truck lies overturned, leaves the map or falls through the ground.
    auto& watch = scene.CreateObject("LevelFailWatch").AddComponent<LevelFailWatch>();
    if (career->roads && career->roads->nodeCount() > 0) {
        const MapArea area = MapAreaOf(*career);
        watch.mapMin = area.low;
        watch.mapMax = area.high;
    }
    // The rewards are scene data of the level the menu handed over.
    int selected = scene.engine().store().GetInt(keys::kSelectedLevel);
    if (selected < 0 || selected >= static_cast<int>(career->levels.size())) selected = 0;
    gm.completeReward = career->levels[static_cast<size_t>(selected)].completeReward;
    gm.timeReward = career->levels[static_cast<size_t>(selected)].timeReward;
}

void BuildFreeMode(engine::Scene& scene) {
    GameMngr& gm = BuildCommon(scene);
    std::string error;
    if (const std::optional<CareerFile> career = CareerFile::Load(CareerFile::DefaultPath(), error))
        BuildWorld(scene, *career, gm);
    else
        scene.engine().log().LogError("FreeMode: " + error + "; the map is built without roads");
    // On the town's north road, in the right-hand lane, facing along it out of town.
    gm.FreeModePlay = Point(scene.CreateObject("World"), "FreeModePlay", 2, 0, 40, 0);
    // Free drive drives from the start: its fuel gauge, radio, horn and refuel button show.
    if (GameObject* drive = gm.CanvesDrive.Get()) drive->SetActive(true);
}

}  // namespace game::scenes
