#pragma once

// A career level driven without end: the truck follows the roads from one far junction to the next
// while the level's checkpoints are switched off, so no zone ever takes control away. Used by the
// frame benchmarks and the allocation test to measure steady driving frames.

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace testing_support {

class SteadyDrive {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    /// Frames after Prepare until the truck has turned onto its road and cruises.
    static constexpr int kWarmUpFrames = 1500;

    /// Boots `engine`, loads career level `level` and readies the truck; false when it has none.
    bool Prepare(engine::Engine& engine, int level) {
        m_engine = &engine;
        game::Boot(engine);
        engine.store().SetInt("CurrentMode", 0);
        engine.store().SetInt("SelectedLevel", level);
        engine.LoadSceneNow("GameMenu");
        engine.RunFor(2.0);  // past the traffic routine, the engine start and the first checkpoint
        game::GameMngr* game = game::GameMngr::instance.Get();
        kits::VehicleController* v = vehicle();
        if (game == nullptr || v == nullptr) return false;
        if (engine::GameObject* level = game->levelClone.Get())
            if (auto* checkpoints = level->GetComponent<game::LevelMngr>())
                for (auto& c : checkpoints->checkpoints)
                    if (engine::GameObject* g = c.Get()) g->SetActive(false);
        m_line = v->gameObject().GetComponentInChildren<kits::PathLine>();
        if (!m_line) return false;
        m_flag = engine.CreateObject("SteadyDriveFlag");
        NextDestination();
        v->canControl = true;
        m_pilot = std::make_unique<kits::Autopilot>(engine);
        return true;
    }

    kits::VehicleController* vehicle() const {
        return kits::VehicleSceneManager::Of(*m_engine).activePlayerVehicle.Get();
    }

    /// One frame: the autopilot steers, the engine runs; a new far junction once this one is reached.
    void Frame() {
        if (kits::VehicleController* v = vehicle()) {
            v->fuelTank = v->fuelTankCapacity;
            v->canControl = true;
        }
        lastState = m_pilot->Update(kFrame);
        if (lastState == kits::Autopilot::State::Arrived) NextDestination();
        m_engine->RunFrame(kFrame);
    }

    kits::Autopilot::State lastState = kits::Autopilot::State::NoVehicle;

private:
    void NextDestination() {
        kits::VehicleController* v = vehicle();
        engine::GameObject* flag = m_flag.Get();
        kits::PathLine* line = m_line.Get();
        if (v == nullptr || flag == nullptr || line == nullptr || line->roadGraph == nullptr) return;
        const auto& roads = *line->roadGraph;
        const glm::vec3 here = v->gameObject().position();
        size_t best = 0;
        float bestDistance = -1;
        for (size_t i = 0; i < roads.nodeCount(); ++i) {
            const float d = glm::distance(roads.node(i), here);
            if (d > bestDistance) bestDistance = d, best = i;
        }
        if (roads.nodeCount() > 0) flag->SetPosition(roads.node(best));
        line->SetDestination(*flag);
    }

    engine::Engine* m_engine = nullptr;
    engine::Handle<kits::PathLine> m_line;
    engine::Handle<engine::GameObject> m_flag;
    std::unique_ptr<kits::Autopilot> m_pilot;
};

}  // namespace testing_support
