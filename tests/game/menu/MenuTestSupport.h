#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "game/ads/AdsService.h"
#include "game/menu/MenuMngr.h"
#include "game/promo/CrossPromoService.h"

namespace game::test {

/// A stand-in advertising controller that records what the menu asked of it, in order.
class RecordingAds : public engine::Component, public AdsService {
public:
    std::string_view TypeName() const override { return "RecordingAds"; }
    std::vector<std::string> calls;

    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void ShowMREC() override { calls.push_back("ShowMREC"); }
    void HideMREC() override { calls.push_back("HideMREC"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void FetchAndCheckRewardedAd(const std::string& rewardId) override {
        calls.push_back("Rewarded:" + rewardId);
    }
    void PrivacyPolicy() override { calls.push_back("PrivacyPolicy"); }
    void MoreGames() override { calls.push_back("MoreGames"); }
    void RateUs() override { calls.push_back("RateUs"); }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

/// An engine with the game booted on a fresh store folder (removed afterwards), on the virtual clock.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "haulroad-menu-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        MakeEngine();
    }

    void TearDown() override {
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    void MakeEngine() {
        m_engine.reset();
        engine::EngineConfig config;
        config.storeFolder = m_folder;
        m_engine = std::make_unique<engine::Engine>(config);
        game::Boot(*m_engine);
    }

    engine::Engine& e() { return *m_engine; }
    engine::PersistentStore& store() { return m_engine->store(); }

    /// Builds the menu scene without running a frame: its fields can still be changed before its start.
    MenuMngr& LoadMenu() {
        e().LoadSceneNow("Menu");
        auto* menu = dynamic_cast<MenuMngr*>(e().FindComponentByType("MenuMngr"));
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    /// Loads the menu and runs its first frame, in which it starts.
    MenuMngr& StartMenu() {
        MenuMngr& menu = LoadMenu();
        e().RunFrame();
        return menu;
    }

    /// A surviving advertising controller, registered as the live one.
    RecordingAds& AddAds() {
        engine::GameObject& holder = e().survivors().CreateObject("Ads");
        auto& ads = holder.AddComponent<RecordingAds>();
        AdsService::Register(ads);
        return ads;
    }

    static bool Active(const engine::Handle<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    static bool ActiveSelf(const engine::Handle<engine::GameObject>& g) { return g && g->activeSelf(); }
    static std::string Label(const engine::Handle<engine::Text>& t) { return t ? t->text : "<none>"; }

    std::filesystem::path m_folder;
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace game::test
