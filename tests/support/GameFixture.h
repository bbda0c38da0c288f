#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

/// A booted game on a virtual clock with a fresh store; tests write the saved state, load a scene
/// and run it.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() { game::Boot(e); }

    void Load(const std::string& scene) { e.LoadSceneNow(scene); }
    void Run(double seconds) { e.RunFor(seconds); }
    engine::PersistentStore& store() { return e.store(); }

    TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
};

}  // namespace testing_support
