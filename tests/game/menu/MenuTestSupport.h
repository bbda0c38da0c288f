#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/ads/AdsService.h"
#include "game/menu/MenuMngr.h"
#include "game/promo/CrossPromoService.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordingAds.h"

namespace game::test {

using testing_support::RecordingAds;

/// The booted game on a fresh store, with helpers to start the menu and to add a stand-in ad controller.
class MenuTest : public testing_support::GameFixture {
protected:
    /// Builds the menu scene without running a frame: its fields can still be changed before its start.
    MenuMngr& LoadMenu() {
        e.LoadSceneNow("Menu");
        auto* menu = dynamic_cast<MenuMngr*>(e.FindComponentByType("MenuMngr"));
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    /// Loads the menu and runs its first frame, in which it starts.
    MenuMngr& StartMenu() {
        MenuMngr& menu = LoadMenu();
        e.RunFrame();
        return menu;
    }

    /// A surviving advertising controller, registered as the live one in place of the scene's own.
    RecordingAds& AddAds() {
        testing_support::RemoveAdsController(e);
        engine::GameObject& holder = e.survivors().CreateObject("Ads");
        auto& ads = holder.AddComponent<RecordingAds>();
        AdsService::Register(ads);
        return ads;
    }

    static bool Active(const engine::Handle<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    static bool ActiveSelf(const engine::Handle<engine::GameObject>& g) { return g && g->activeSelf(); }
    static std::string Label(const engine::Handle<engine::Text>& t) { return t ? t->text : "<none>"; }
};

}  // namespace game::test
