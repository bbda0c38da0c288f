/*
 * Runs the splash screen: Start prepares it, and LoadNextScene swaps the button for the loading
 * screen and starts the delayed scene change.
 */
#include "game/core/MngrSplash.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/ads/AdsService.h"
#include "game/core/SaveKeys.h"

namespace game {

void MngrSplash::Start() {
    store().SetInt(keys::kFirstTimeNotShow, 6);
    if (engine::GameObject* screen = loading.Get()) screen->SetActive(false);
    if (AdsService* ads = AdsService::Live()) ads->ShowBanner();
}

void MngrSplash::LoadNextScene() {
    // Hidden before the countdown starts, so a second tap cannot start another one.
    if (engine::GameObject* button = continueButton.Get()) button->SetActive(false);
    if (engine::GameObject* screen = loading.Get()) screen->SetActive(true);
    if (AdsService* ads = AdsService::Live()) ads->ShowMREC();
    StartCoroutine(scneload());
}

engine::Routine MngrSplash::scneload() {
    co_await engine::WaitForSeconds(10);
    // The active scene is read after the wait: build index 1 leads to 2, and with no active scene
    // index 0 is loaded.
    const engine::Scene* active = engine().activeScene();
    engine().LoadScene(active != nullptr ? active->buildIndex() + 1 : 0);
}

void MngrSplash::Bind(engine::BindingRegistry& r) {
    r.Type<MngrSplash>()
        .Field("loading", &MngrSplash::loading)
        .Field("continueButton", &MngrSplash::continueButton)
        .Op("LoadNextScene", &MngrSplash::LoadNextScene);
}

}  // namespace game
