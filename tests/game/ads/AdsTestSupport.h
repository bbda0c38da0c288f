#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardPopup.h"
#include "kits/ads/AdNetwork.h"
#include "tests/support/GameFixture.h"

namespace game::test {

/// A booted game with an empty scene and an advertising controller built as scene data would build
/// it (with its loading cover, no-ad notice and reward popup), on the simulated network.
class AdsTest : public testing_support::GameFixture {
protected:
    AdsTest() {
        network = e.FindSystem<kits::AdNetwork>();
        e.SetBuildOrder({{"First", {}}, {"Second", {}}});
        e.LoadSceneNow("First");
    }

    AdsManager& Make(const std::function<void(AdsManager&)>& configure = {}) {
        AdsManager* made = nullptr;
        e.Build([&] {
            engine::GameObject& root = e.CreateObject("Ads");
            AdsManager& m = root.AddComponent<AdsManager>();
            m.usingMREC = true;
            m.loadingAdPanel = root.CreateChild("LoadingAdPanel");
            m.noAdAvailablePanel = root.CreateChild("NoAdAvailablePanel");
            m.loadingAdPanel->SetActive(false);
            m.noAdAvailablePanel->SetActive(false);
            engine::GameObject& popupObject = root.CreateChild("RewardPopup");
            RewardPopup& popup = popupObject.AddComponent<RewardPopup>();
            popup.PopupPanel = popupObject.CreateChild("PopupPanel");
            popup.PopupPanel->SetActive(false);
            popup.Popuptext = popupObject.CreateChild("Popuptext").AddComponent<engine::Text>();
            if (configure) configure(m);
            made = &m;
        });
        return *made;
    }

    /// Runs frames until `done` holds or `seconds` pass; false on time-out.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (long i = 0; i < static_cast<long>(seconds * 60) && !done(); ++i) e.RunFrame();
        return done();
    }

    /// Game-clock times (from now) at which `format` was requested while running `seconds`.
    std::vector<double> RequestTimes(kits::AdFormat format, double seconds) {
        std::vector<double> out;
        const double start = e.time().time();
        int loads = network->loads(format);
        for (long i = 0; i < static_cast<long>(seconds * 60); ++i) {
            e.RunFrame();
            if (network->loads(format) != loads) {
                loads = network->loads(format);
                out.push_back(e.time().time() - start);
            }
        }
        return out;
    }

    static bool Active(const engine::Handle<engine::GameObject>& g) { return g && g->activeInHierarchy(); }

    kits::AdNetwork* network = nullptr;
};

}  // namespace game::test
