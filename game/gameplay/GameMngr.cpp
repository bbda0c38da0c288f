/*
 * Runs one gameplay scene from its start to its result. Start takes mode, level and truck from the
 * persistent store, then places the level before the truck, because the truck's spawn point and
 * fuel rate come from the level's LevelMngr. Result, pause and navigation methods act on the same
 * scene handles and fetch the object at each use, so an empty handle is skipped. Steps that must
 * wait, such as loading panels around an interstitial, run as coroutines. Moving to another level
 * means writing its index to the store and loading the scene again, whose Start then reads it.
 */
#include "game/gameplay/GameMngr.h"

#include <utility>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsService.h"
#include "game/core/ControlType.h"
#include "game/core/PlayerMngr.h"
#include "game/core/SaveKeys.h"
#include "game/core/Wallet.h"
#include "game/gameplay/LevelMngr.h"
#include "game/gameplay/LevelScore.h"
#include "game/gameplay/SoundMngr.h"
#include "kits/nav/Minimap.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleController.h"

namespace game {

engine::Handle<GameMngr> GameMngr::instance;

namespace {
// The highest level whose completion still raises the unlocked count: finishing 14 stores 15,
// finishing 15 stores nothing. LevelNext uses the same bound, so 14 leads to 15 and 15 leads back
// to 0.
constexpr int kLastRaisableLevel = 14;
// The level index at which GetPlayer leaves the truck parked and inactive and shows the joystick
// canvas in place of the driving one.
constexpr int kCowLevel = 5;
}  // namespace

// ---- creation and scene start --------------------------------------------------------------------

void GameMngr::Awake() {
    ApplyMusicSetting();
    StartCoroutine(TrafficRoutine());
    if (auto* ads = AdsService::Live()) {
        ads->HideMREC();
        ads->ShowBanner();
    }
    Show(loadingPanelNew, false);
}

// Finds the traffic by name one second into the scene and replaces whatever the field held before.
// The pause button container is shown at the same moment, so both appear together.
engine::Routine GameMngr::TrafficRoutine() {
    co_await engine::WaitForSeconds(1);
    TrafficCarsContainer = engine().Find("TrafficCarsContainer");
    Show(TrafficCarsContainer, true);
    Show(PauseButtonContainer, true);
}

void GameMngr::Start() {
    // LevelPause sets the scale to 0 and LevelRestart does not set it back, so a run restarted
    // from a pause depends on this line to move again.
    time().SetTimeScale(1);
    CheckRadioLock();
    // A controller that is still alive keeps its place; the handle is taken over only when it
    // reads none, as it does after the former scene is gone.
    if (instance.Get() == nullptr) instance = *this;
    canFail = true;
    // Only the career takes its level from the store. In another mode levelInddex keeps the value
    // it already has.
    if (store().GetInt(keys::kCurrentMode) == 0) levelInddex = store().GetInt(keys::kSelectedLevel);
    playerVehicleIndex = store().GetInt(keys::kSelectedVehicle);
    // Needs both indices read above. It may also correct them, which is why ChooseSky comes later:
    // with 16 levels a saved index of 40 becomes 0 here, and the sky is then chosen for level 0.
    ResetLevel();
    GetControlType();
    RollWeather();
    ApplySoundToAmbientSources();
    ChooseSky();
}

// Returns a pointer into playerVehicles, so it holds only while that list is not changed, and null
// only when the list is empty. An index outside the list is replaced by 0 in the field, not in the
// store: with 3 trucks a saved 5 gives truck 0, and the store still says 5.
const engine::Prefab* GameMngr::ChosenTruck() {
    if (playerVehicles.empty()) {
        log().LogError("GameMngr: playerVehicles is empty, no truck to place");
        return nullptr;
    }
    if (playerVehicleIndex < 0 || playerVehicleIndex >= static_cast<int>(playerVehicles.size())) {
        log().LogError("GameMngr: saved truck index " + std::to_string(playerVehicleIndex) +
                       " is outside playerVehicles (" + std::to_string(playerVehicles.size()) +
                       " trucks); using truck 0");
        playerVehicleIndex = 0;
    }
    return &playerVehicles[static_cast<size_t>(playerVehicleIndex)];
}

void GameMngr::ResetLevel() {
    const int mode = store().GetInt(keys::kCurrentMode);
    // The career activates the level first, because GetPlayer reads levelClone. Free drive has no
    // level object and starts at FreeModePlay, or at the default pose when that is unset. Any
    // other mode places nothing.
    if (mode == 0) {
        GetLevel();
        GetPlayer();
    } else if (mode == 1) {
        const engine::Prefab* truck = ChosenTruck();
        engine::GameObject* start = FreeModePlay.Get();
        if (truck == nullptr) return;
        playerClone = engine().Instantiate(*truck, start != nullptr ? start->pose() : engine::Pose{});
        if (auto* map = minimap.Get()) map->SetTarget(*playerClone);
    }
}

void GameMngr::GetLevel() {
    if (levels.empty()) {
        log().LogError("GameMngr: levels is empty, no level to activate");
        return;
    }
    // The saved index may not fit this scene's list, so it is checked before it is used as a
    // subscript. The correction stays in levelInddex, which GetPlayer and ChooseSky read
    // afterwards.
    if (levelInddex < 0 || levelInddex >= static_cast<int>(levels.size())) {
        log().LogError("GameMngr: saved level index " + std::to_string(levelInddex) + " is outside levels (" +
                       std::to_string(levels.size()) + " levels); using level 0");
        levelInddex = 0;
    }
    // Nothing is instantiated here: levelClone refers to the scene's own level object, which is
    // only switched on.
    levelClone = levels[static_cast<size_t>(levelInddex)];
    Show(levelClone, true);
}

// Must follow GetLevel. The truck is instantiated at the default pose, moved to the level's spawn
// point, and then connected to the minimap and the path line before it is shown or parked.
void GameMngr::GetPlayer() {
    const engine::Prefab* truck = ChosenTruck();
    if (truck == nullptr) return;
    LevelMngr* level = levelClone ? levelClone->GetComponent<LevelMngr>() : nullptr;
    engine::GameObject* spawn = level != nullptr ? level->playerSpawnPoint.Get() : nullptr;
    // Not fatal: the truck is still created and stays at the default pose, so playerClone is set
    // for the methods that use it.
    if (spawn == nullptr) log().LogError("GameMngr: the level has no LevelMngr with a playerSpawnPoint");
    engine::GameObject& clone = engine().Instantiate(*truck, engine::Pose{});
    playerClone = clone;
    if (spawn != nullptr) {
        clone.SetPosition(spawn->position());
        clone.SetRotation(spawn->rotation());
    }
    // The level's consumption replaces the value that came with the truck's prefab, so the same
    // truck can burn fuel at a different rate in each level.
    if (auto* vehicle = clone.GetComponent<kits::VehicleController>(); vehicle != nullptr && level != nullptr)
        vehicle->fuelConsumptionRate = level->fuelConsumptionRate;
    if (auto* map = minimap.Get()) map->SetTarget(clone);
    if (auto* record = clone.GetComponent<PlayerMngr>()) PathDraw = record->PointLIne;
    // The truck exists and is already the minimap's target in this level too; it is only inactive.
    // LevelPause relies on that state to know that a resume must not bring it back.
    if (levelInddex == kCowLevel) {
        clone.SetActive(false);
        Show(CameraDrive, true);
        Show(CanvesJoystick, true);
        Show(CanvesDrive, false);
    } else {
        clone.SetActive(true);
        Show(CameraDrive, true);
        Show(CanvesDrive, true);
    }
}

void GameMngr::GetControlType() {
    ApplyControlType(engine(), store().GetInt(keys::kControlType));
}

void GameMngr::RollWeather() {
    // A draw of 0 or 1 means rain. Rain and the background sound exclude each other: exactly one
    // of the two objects is asked to be active.
    const bool rainy = random().Range(0, 4) <= 1;
    Show(rain, rainy);
    Show(backgroundSound, !rainy);
    engine().renderSettings().rain = rainy ? 1.0f : 0.0f;
}

void GameMngr::ApplySoundToAmbientSources() {
    // The setting is stored inverted: 1 is sound off, 0 is sound on. Any other value leaves the
    // sources as they are.
    const int sound = store().GetInt(keys::kSound);
    if (sound == 1) SetAmbientSourcesMuted(true);
    if (sound == 0) SetAmbientSourcesMuted(false);
}

// ---- ambience: music switch, radio lock, sky, horn ------------------------------------------------

void GameMngr::ApplyMusicSetting() {
    // Inverted like the sound setting: 1 is music off, 0 is music on. Switching off both shows the
    // radio lock and mutes the source; switching on only hides the lock and leaves the mute state
    // alone.
    const int setting = store().GetInt(keys::kMusic);
    if (setting == 1) {
        Show(radioLock, true);
        SetMusicMuted(true);
        store().Flush();
    } else if (setting == 0) {
        Show(radioLock, false);
        store().Flush();
    }
}

// Runs in Start, after ApplyMusicSetting in Awake, and deals only with music on. For music off the
// lock already shown by Awake stays.
void GameMngr::CheckRadioLock() {
    if (store().GetInt(keys::kMusic) == 0) {
        // A run with music on starts audible, whatever the switch held when the last run ended.
        const int radio = store().GetInt(keys::kRadio);
        if (radio == 0 || radio == 1) Show(radioLock, false);
    }
    store().Flush();
}

// Works from levelInddex, so it must run after GetLevel has put that index in range.
void GameMngr::ChooseSky() {
    const int mode = store().GetInt(keys::kCurrentMode);
    bool day = false;
    if (mode == 1) {
        day = true;
    } else if (mode == 0 && levelInddex >= 0 && levelInddex <= 15) {
        // Levels 0 and 1 are both day; from there on odd levels are day and even ones night. So 2
        // is night, 3 is day, 14 is night and 15 is day.
        day = levelInddex <= 1 || levelInddex % 2 == 1;
    } else {
        return;  // another mode or a level index outside the career: the scene's own sky
    }
    engine().renderSettings().skybox = day ? daySkybox : nightSkybox;
    // Only the chosen light is switched on. The other one is not switched off, so it keeps the
    // state the scene gave it.
    Show(day ? dayLight : nightLight, true);
}

void GameMngr::ToggleMusic() {
    // The radio switch counts only while the music setting is on. With music off the press changes
    // nothing and just clicks.
    if (store().GetInt(keys::kMusic) == 0) {
        const int radio = store().GetInt(keys::kRadio);
        // The radio value is inverted as well: 0 is playing, 1 is muted with the lock shown. The
        // stored value, the mute and the lock change together, so they must be kept in step when
        // this is edited.
        if (radio == 0) {
            store().SetInt(keys::kRadio, 1);
            SetMusicMuted(true);
            Show(radioLock, true);
        } else if (radio == 1) {
            store().SetInt(keys::kRadio, 0);
            SetMusicMuted(false);
            Show(radioLock, false);
        }
    }
    ButtonClick();
}

void GameMngr::HornSound() {
    if (auto* sound = SoundMngr::Live()) sound->HornButton();
}

// ---- results -------------------------------------------------------------------------------------

void GameMngr::LevelComplete() {
    if (auto* sound = SoundMngr::Live()) sound->Victory();
    // The truck is deactivated, not destroyed, so playerClone stays valid and PlayerVehicle can
    // look it up further down to stop the engine.
    if (GameMngr* live = instance.Get())
        if (engine::GameObject* truck = live->playerClone.Get()) truck->SetActive(false);
    const int selected = store().GetInt(keys::kSelectedLevel);
    const int unlocked = store().GetInt(keys::kUnlockedLevels);
    // Unlocks only when the level just finished is the newest one open. With 3 unlocked, finishing
    // 3 stores 4, while replaying 2 changes nothing.
    if (selected == unlocked && selected <= kLastRaisableLevel)
        store().SetInt(keys::kUnlockedLevels, unlocked + 1);
    // Paid before the total is written to its text, so the balance on the panel includes this
    // reward. With 500 for the level and 120 for time, 620 is added.
    AddMoney(completeReward + timeReward);
    if (auto* score = GetComponent<LevelScore>()) score->Score();
    if (auto* t = levelRewardText.Get()) t->text = std::to_string(completeReward);
    if (auto* t = timeRewardText.Get()) t->text = std::to_string(timeReward);
    if (auto* t = completeTotalAmountText.Get()) t->text = std::to_string(Wallet(store()).Balance());
    Show(completePanel, true);
    if (auto* ads = AdsService::Live()) ads->ShowBanner();
    SetMusicMuted(true);
    SetAmbientSourcesMuted(true);
    // The traffic, engine and weather objects are silenced one by one, because completing a level
    // does not stop time.
    Show(TrafficCarsContainer, false);
    if (auto* vehicle = PlayerVehicle()) vehicle->KillEngine();
    Show(backgroundSound, false);
    Show(rain, false);
    StartCoroutine(PostResultRoutine());
}

void GameMngr::AddMoney(int amount) {
    Wallet(store()).Add(amount);
}

// Shared by success and failure. The loading panel covers the second before the interstitial and
// the second after it, then uncovers the result panel that was already shown.
engine::Routine GameMngr::PostResultRoutine() {
    Show(loadingPanel, true);
    co_await engine::WaitForSeconds(1);
    if (auto* ads = AdsService::Live()) ads->ShowInterstitial();
    co_await engine::WaitForSeconds(1);
    Show(loadingPanel, false);
}

void GameMngr::ShowDoubleReward() {
    // This request does not set the flag; only EarnedDoubleCoins does. A press that brings no
    // reward therefore leaves the offer open for another try.
    if (m_doubledReward) return;  // the doubling is taken once a run
    if (auto* ads = AdsService::Live()) ads->FetchAndCheckRewardedAd("DoubleCoins");
}

void GameMngr::EarnedDoubleCoins() {
    // The flag is tested and set before any money moves, so a second reward call in the same run
    // pays nothing.
    if (m_doubledReward) return;
    m_doubledReward = true;
    // Doubling means paying the same sum once more. After a first payment of 500 and 120, this
    // adds another 620, while the texts change to 1000 and 240.
    AddMoney(completeReward + timeReward);
    if (auto* sound = SoundMngr::Live()) sound->Victory();
    // Widened before the multiplication, since twice a large int does not fit an int: 1500000000
    // would become 3000000000, above the limit of 2147483647.
    if (auto* t = levelRewardText.Get()) t->text = std::to_string(2 * static_cast<int64_t>(completeReward));
    if (auto* t = timeRewardText.Get()) t->text = std::to_string(2 * static_cast<int64_t>(timeReward));
    if (auto* t = completeTotalAmountText.Get()) t->text = std::to_string(Wallet(store()).Balance());
    // The button stays visible but can no longer be pressed, matching the flag that would refuse
    // it anyway.
    if (engine::GameObject* button = completeDoubleReward.Get())
        if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
}

void GameMngr::LevelFail() {
    // The time scale and the loss sound come before the canFail test, so they happen for every
    // failure event, even a repeated one.
    time().SetTimeScale(1);
    if (auto* sound = SoundMngr::Live()) sound->Loss();
    // A latch: the first failure clears canFail, and later ones stop here instead of starting a
    // second PostResultRoutine. Start sets it again for the next run.
    if (!canFail) return;
    canFail = false;
    Show(failPanel, true);
    SetMusicMuted(true);
    SetAmbientSourcesMuted(true);
    Show(TrafficCarsContainer, false);
    // A failure neither pays nor takes coins, so this is the balance as it stood.
    if (auto* t = failTotalAmountText.Get()) t->text = std::to_string(Wallet(store()).Balance());
    // Unlike in LevelComplete the truck stays active and visible; only its engine is stopped.
    if (auto* vehicle = PlayerVehicle()) vehicle->KillEngine();
    Show(backgroundSound, false);
    Show(rain, false);
    StartCoroutine(PostResultRoutine());
    log().Log("fail");
}

// ---- pause and navigation ------------------------------------------------------------------------

void GameMngr::LevelPause() {
    ButtonClick();
    if (auto* ads = AdsService::Live()) ads->ShowInterstitial();
    time().SetTimeScale(0);
    Show(pausePanel, true);
    if (auto* ads = AdsService::Live()) ads->ShowBanner();
    // Guards against a second pause without a resume between. By then the truck and traffic are
    // already hidden, so recording again would store false for both and the resume would leave
    // them away.
    if (!m_paused) {
        // What the pause hides, the resume brings back, and nothing more: in the cow yard the truck
        // is still parked, and after a result it stays away.
        m_paused = true;
        // Both states must be read before the Show calls below hide the objects.
        m_pauseHidTruck = playerClone && playerClone->activeSelf();
        m_pauseHidTraffic = TrafficCarsContainer && TrafficCarsContainer->activeSelf();
    }
    Show(playerClone, false);
    SetAmbientSourcesEnabled(false);
    if (auto* sound = SoundMngr::Live()) sound->StopRefuelSound();
    const int radio = store().GetInt(keys::kRadio);
    // The source is disabled, not muted. Mute belongs to the music and radio switches, and keeping
    // the two apart lets a pause leave that choice untouched.
    if (radio == 0 || radio == 1) SetMusicEnabled(false);
    Show(TrafficCarsContainer, false);
}

void GameMngr::LevelResume() {
    time().SetTimeScale(1);
    ButtonClick();
    Show(pausePanel, false);
    // Reads the flag and clears it in one step, so the next pause records afresh. If no pause came
    // before, the recorded values mean nothing, and the truck and traffic are simply shown.
    const bool paused = std::exchange(m_paused, false);
    if (!paused || m_pauseHidTruck) Show(playerClone, true);
    SetAmbientSourcesEnabled(true);
    // The pause stopped the refuelling sound. It starts again only if the refuelling display is
    // still visible, parents included.
    if (refillBGParent && refillBGParent->activeInHierarchy())
        if (auto* sound = SoundMngr::Live()) sound->PlayRefuelSound();
    const int radio = store().GetInt(keys::kRadio);
    if (radio == 0 || radio == 1) {
        store().SetInt(keys::kRadio, 0);
        // Music switched off on the pause panel stays off.
        if (store().GetInt(keys::kMusic) == 0) SetMusicEnabled(true);
    }
    if (!paused || m_pauseHidTraffic) Show(TrafficCarsContainer, true);
}

void GameMngr::LevelNext() {
    const int selected = store().GetInt(keys::kSelectedLevel);
    // Wraps after the last level: 14 gives 15, and 15 gives 0. The index must be stored before
    // NextLevelRoutine loads the scene, because the new controller's Start reads it.
    store().SetInt(keys::kSelectedLevel, selected <= kLastRaisableLevel ? selected + 1 : 0);
    store().Flush();
    StartCoroutine(NextLevelRoutine());
}

// Leaves about two seconds between the press and the scene change, with the interstitial asked for
// in the middle. The advertising controller is looked up again after the wait instead of keeping
// the earlier pointer across it.
engine::Routine GameMngr::NextLevelRoutine() {
    Show(loadingPanelNew, true);
    if (auto* ads = AdsService::Live()) {
        ads->ShowMREC();
        ads->ShowBanner();
    }
    co_await engine::WaitForSeconds(1);
    if (auto* ads = AdsService::Live()) ads->ShowInterstitial();
    co_await engine::WaitForSeconds(1);
    engine().LoadScene("GameMenu");
}

void GameMngr::LevelRestart() {
    ButtonClick();
    // Nothing is written to the store, so the reloaded scene reads the same level and truck and
    // the run begins anew. In a mode other than 0 or 1 the press only clicks.
    const int mode = store().GetInt(keys::kCurrentMode);
    if (mode == 0) engine().LoadScene("GameMenu");
    if (mode == 1) engine().LoadScene("FreeMode");
}

void GameMngr::GotoMainMenu() {
    // Undoes the 0 that a pause leaves behind, so the menu is not entered with time stopped.
    time().SetTimeScale(1);
    ButtonClick();
    engine().LoadScene("Menu");
}

void GameMngr::MoreGames(std::string url) {
    ButtonClick();
    engine().platform().urls().Open(url);
}

void GameMngr::ButtonClick() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
}

void GameMngr::PlayCoinsFalling() {
    if (auto* particles = coinsFalling.Get()) particles->Play();
}

// ---- helpers -------------------------------------------------------------------------------------

void GameMngr::Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    // An empty handle is skipped silently. Callers depend on this, as they pass fields without
    // checking whether the scene has set them.
    if (engine::GameObject* g = object.Get()) g->SetActive(shown);
}

// Null when there is no truck or it carries no VehicleController, so callers must test the result.
// It goes through playerClone, whereas ActivePlayerVehicle asks the vehicle scene manager.
kits::VehicleController* GameMngr::PlayerVehicle() const {
    engine::GameObject* truck = playerClone.Get();
    return truck != nullptr ? truck->GetComponent<kits::VehicleController>() : nullptr;
}

// Mute and enabled are separate switches on the same sources: results and the sound setting use
// mute, pause and resume use enabled. Undoing one does not undo the other.
void GameMngr::SetAmbientSourcesMuted(bool muted) {
    for (auto& h : AudiosMarket)
        if (auto* s = h.Get()) s->mute = muted;
}

void GameMngr::SetAmbientSourcesEnabled(bool enabled) {
    for (auto& h : AudiosMarket)
        if (auto* s = h.Get()) s->SetEnabled(enabled);
}

void GameMngr::SetMusicMuted(bool muted) {
    if (engine::GameObject* g = music.Get())
        if (auto* s = g->GetComponent<engine::AudioSource>()) s->mute = muted;
}

void GameMngr::SetMusicEnabled(bool enabled) {
    if (engine::GameObject* g = music.Get())
        if (auto* s = g->GetComponent<engine::AudioSource>()) s->SetEnabled(enabled);
}

void GameMngr::Bind(engine::BindingRegistry& r) {
    using G = GameMngr;
    // The list holds prefabs, so it is exposed through hand-written accessors: its size, and each
    // entry as the prefab's name. Reading it as a whole or past its end yields an empty value, and
    // no setter is provided.
    engine::FieldBinding vehicles;
    vehicles.get = [](engine::Component&) { return engine::Value{}; };
    vehicles.size = [](engine::Component& c) { return static_cast<G&>(c).playerVehicles.size(); };
    vehicles.getAt = [](engine::Component& c, size_t i) -> engine::Value {
        auto& list = static_cast<G&>(c).playerVehicles;
        return i < list.size() ? engine::Value{list[i].name} : engine::Value{};
    };
    // Scene data and scenarios find members by these strings, so a renamed member must keep its
    // string, unusual spellings such as levelInddex and CanvesDrive included. The skies are
    // exposed only as names, through getters.
    r.Type<G>()
        .StaticField("instance", &G::instance)
        .Field("loadingPanel", &G::loadingPanel)
        .Field("loadingPanelNew", &G::loadingPanelNew)
        .Field("fadePanel", &G::fadePanel)
        .Field("completePanel", &G::completePanel)
        .Field("failPanel", &G::failPanel)
        .Field("pausePanel", &G::pausePanel)
        .Field("levels", &G::levels)
        .Field("levelClone", &G::levelClone)
        .Field("completeDoubleReward", &G::completeDoubleReward)
        .Field("rain", &G::rain)
        .Field("levelRewardText", &G::levelRewardText)
        .Field("timeRewardText", &G::timeRewardText)
        .Field("completeTotalAmountText", &G::completeTotalAmountText)
        .Field("failTotalAmountText", &G::failTotalAmountText)
        .Field("levelInddex", &G::levelInddex)
        .Field("completeReward", &G::completeReward)
        .Field("timeReward", &G::timeReward)
        .Field("canFail", &G::canFail)
        .Custom("playerVehicles", vehicles)
        .Field("playerClone", &G::playerClone)
        .Field("playerVehicleIndex", &G::playerVehicleIndex)
        .Field("CameraDrive", &G::CameraDrive)
        .Field("CanvesDrive", &G::CanvesDrive)
        .Field("CanvesJoystick", &G::CanvesJoystick)
        .Field("FreeModePlay", &G::FreeModePlay)
        .Field("notEnoughMoneyToRefill", &G::notEnoughMoneyToRefill)
        .Field("refillButton", &G::refillButton)
        .Field("fuelGuage", &G::fuelGuage)
        .Field("coinsFalling", &G::coinsFalling)
        .Field("refillBGParent", &G::refillBGParent)
        .Field("LocalFuelFilling", &G::LocalFuelFilling)
        .Field("LocalFuelFillingConatiner", &G::LocalFuelFillingConatiner)
        .Field("LocalFuelFillingPartical", &G::LocalFuelFillingPartical)
        .Field("minimap", &G::minimap)
        .Field("PathDraw", &G::PathDraw)
        .Field("backgroundSound", &G::backgroundSound)
        .Field("music", &G::music)
        .Field("radioLock", &G::radioLock)
        .Field("dayLight", &G::dayLight)
        .Field("nightLight", &G::nightLight)
        .Field("AudiosMarket", &G::AudiosMarket)
        .Field("TrafficCarsContainer", &G::TrafficCarsContainer)
        .Field("PauseButtonContainer", &G::PauseButtonContainer)
        .Field("firsttimeonly", &G::firsttimeonly)
        .Getter<G>("daySkybox", [](G& g) { return g.daySkybox.name; })
        .Getter<G>("nightSkybox", [](G& g) { return g.nightSkybox.name; })
        .Getter<G>("IsRewardedAvailable", [](G& g) { return g.IsRewardedAvailable(); })
        .Op("LevelPause", &G::LevelPause)
        .Op("LevelResume", &G::LevelResume)
        .Op("LevelRestart", &G::LevelRestart)
        .Op("LevelNext", &G::LevelNext)
        .Op("GotoMainMenu", &G::GotoMainMenu)
        .Op("ShowDoubleReward", &G::ShowDoubleReward)
        .Op("MoreGames", &G::MoreGames)
        .Op("ButtonClick", &G::ButtonClick)
        .Op("PlayCoinsFalling", &G::PlayCoinsFalling)
        .Op("LevelComplete", &G::LevelComplete)
        .Op("LevelFail", &G::LevelFail)
        .Op("EarnedDoubleCoins", &G::EarnedDoubleCoins)
        .Op("AddMoney", &G::AddMoney)
        .Op("ResetLevel", &G::ResetLevel)
        .Op("GetLevel", &G::GetLevel)
        .Op("GetPlayer", &G::GetPlayer)
        .Op("GetControlType", &G::GetControlType)
        .Op("FuelRefillButtonShow", &G::FuelRefillButtonShow)
        .Op("FuelRefillButtonHide", &G::FuelRefillButtonHide)
        .Op("FuellRefill", &G::FuellRefill)
        .Op("LocalFuel", &G::LocalFuel)
        .Op("LocalFuelcheck", &G::LocalFuelcheck)
        .Op("ShowReward200", &G::ShowReward200)
        .Op("NotEnoughMoneyToRefill", &G::NotEnoughMoneyToRefill)
        .Op("ToggleMusic", &G::ToggleMusic)
        .Op("HornSound", &G::HornSound);
}

}  // namespace game
