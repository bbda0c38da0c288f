#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

/// Error lines of the log other than the ad adapters' status lines, which the advertising controller
/// writes at error level in every scene that boots it.
inline size_t ErrorsBesidesAdapterLines(const engine::DebugLog& log) {
    size_t n = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.rfind("Adapter: ", 0) != 0) ++n;
    return n;
}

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
