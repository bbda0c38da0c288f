#pragma once

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PlayerMngr.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

/// A career level of the real "GameMenu" scene, with the handles the checkpoint, cargo and fuel
/// tests look at. Until the physics world reports trigger overlaps, tests call the trigger hooks
/// with `truckCollider`, a collider on the truck (tag "Player"), or `strayCollider` (untagged).
class CareerFixture : public GameFixture {
protected:
    void StartLevel(int level) {
        store().SetInt("CurrentMode", 0);
        store().SetInt("SelectedLevel", level);
        Load("GameMenu");
        e.RunFrame();  // the scene's start: the level controller registers and places the truck
        gm = game::GameMngr::instance;
        ASSERT_TRUE(gm);
        truck = gm->playerClone;
        ASSERT_TRUE(truck);
        levelMngr = gm->levelClone->GetComponent<game::LevelMngr>();
        vehicle = truck->GetComponent<kits::VehicleController>();
        record = truck->GetComponent<game::PlayerMngr>();
        body = truck->GetComponent<engine::Rigidbody>();
        if (!body) body = truck->AddComponent<engine::Rigidbody>();
        truckCollider = truck->GetComponent<engine::BoxCollider>();
        if (!truckCollider) truckCollider = truck->AddComponent<engine::BoxCollider>();
        engine::GameObject& stray = truck->scene()->CreateObject("StrayCow");
        strayCollider = stray.AddComponent<engine::BoxCollider>();
    }
    engine::GameObject& Checkpoint(int k) { return *levelMngr->checkpoints[static_cast<size_t>(k)]; }
    static bool Active(const engine::Handle<engine::GameObject>& g) { return g && g->activeInHierarchy(); }

    engine::Handle<game::GameMngr> gm;
    engine::Handle<engine::GameObject> truck;
    engine::Handle<game::LevelMngr> levelMngr;
    engine::Handle<kits::VehicleController> vehicle;
    engine::Handle<game::PlayerMngr> record;
    engine::Handle<engine::Rigidbody> body;
    engine::Handle<engine::BoxCollider> truckCollider;
    engine::Handle<engine::BoxCollider> strayCollider;
};

}  // namespace testing_support
