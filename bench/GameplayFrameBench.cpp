// Gameplay costs with physics: a career level's frame with the truck driving, and how many game
// seconds an autopilot run covers per wall second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cmath>
#include <memory>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/floors/BareTruck.h"
#include "bench/floors/FloorReport.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/CanvasLayout.h"
#include "game/GameBindings.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/support/SteadyDrive.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::filesystem::path TempStore() {
    std::string templ = (std::filesystem::temp_directory_path() / "haulroad-bench-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) return {};
    return templ;
}

/// Boots a scene with the truck placed and points its path line at a flag `distance` metres ahead.
kits::VehicleController* Prepare(engine::Engine& e, int mode, float distance) {
    game::Boot(e);
    e.store().SetInt("CurrentMode", mode);
    e.store().SetInt("SelectedLevel", 3);
    e.LoadSceneNow(mode == 0 ? "GameMenu" : "FreeMode");
    e.RunFor(2.0);  // past the traffic routine, the engine start and the first checkpoint
    auto* v = kits::VehicleSceneManager::Of(e).activePlayerVehicle.Get();
    if (v == nullptr) return nullptr;
    engine::GameObject& flag = e.CreateObject("BenchFlag");
    flag.SetPosition(v->gameObject().position() + v->gameObject().forward() * distance);
    if (auto* line = v->gameObject().GetComponentInChildren<kits::PathLine>()) line->SetDestination(flag);
    v->canControl = true;
    return v;
}

// The truck drives the roads from junction to junction for the whole measurement, checkpoints off.
void BM_CareerLevelFrameDriving(benchmark::State& state) {
    const auto folder = TempStore();
    {
        engine::Engine e({folder, true});
        testing_support::SteadyDrive drive;
        if (!drive.Prepare(e, 3)) {
            state.SkipWithError("no player vehicle");
            return;
        }
        for (int i = 0; i < testing_support::SteadyDrive::kWarmUpFrames; ++i) drive.Frame();
        double speed = 0;
        for (auto _ : state) {
            drive.Frame();
            speed += std::abs(drive.vehicle()->speed);
        }
        state.counters["components"] = static_cast<double>(e.AllComponents().size());
        state.counters["bodies"] = static_cast<double>(engine::PhysicsWorld::Of(e)->bodyCount());
        state.counters["mean_kmh"] = speed / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CareerLevelFrameDriving)->Unit(benchmark::kMicrosecond);

/// The canvas layout's share of a steady frame, on a 2400x1080 phone at 400 dpi: the frame runs
/// untimed, then the layout's update is timed. `layouts_per_frame` tells how often it laid out afresh.
void TimeLayout(benchmark::State& state, engine::Engine& e, const std::function<void()>& frame) {
    engine::CanvasLayout layout;
    layout.SetScreen(400.0f, {24, 24, 24, 24});
    const glm::vec2 window{2400, 1080};
    layout.Update(e, window);
    const uint64_t before = layout.layoutCount();
    for (auto _ : state) {
        state.PauseTiming();
        frame();
        state.ResumeTiming();
        layout.Update(e, window);
        benchmark::DoNotOptimize(layout.elements().data());
    }
    state.counters["elements"] = static_cast<double>(layout.elements().size());
    state.counters["layouts_per_frame"] =
        static_cast<double>(layout.layoutCount() - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_CareerLevelFrameLayout(benchmark::State& state) {
    const auto folder = TempStore();
    {
        engine::Engine e({folder, true});
        testing_support::SteadyDrive drive;
        if (!drive.Prepare(e, 3)) {
            state.SkipWithError("no player vehicle");
            return;
        }
        for (int i = 0; i < testing_support::SteadyDrive::kWarmUpFrames; ++i) drive.Frame();
        TimeLayout(state, e, [&drive] { drive.Frame(); });
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CareerLevelFrameLayout)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameLayout(benchmark::State& state) {
    const auto folder = TempStore();
    {
        engine::Engine e({folder, true});
        game::Boot(e);
        e.LoadSceneNow("Menu");
        e.RunFor(3.0);  // the banner is up and the daily rewards have opened
        if (engine::Component* calendar = e.FindComponentByType("RewardCalendarWindow"))
            e.CallOperation(*calendar, "CloseWindow", {});
        e.RunFor(1.0);
        TimeLayout(state, e, [&e] { e.RunFrame(kFrame); });
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MenuFrameLayout)->Unit(benchmark::kMicrosecond);

void BM_AutopilotRun(benchmark::State& state) {
    const auto folder = TempStore();
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Engine e({folder, true});
            kits::VehicleController* v = Prepare(e, 1, 600.0f);
            kits::Autopilot pilot(e);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const double t0 = e.time().time();
            // One minute of game time driving towards a flag 600 m away.
            for (int i = 0; i < 60 * 60 && v != nullptr; ++i) {
                pilot.Update(kFrame);
                e.RunFrame(kFrame);
            }
            gameSeconds += e.time().time() - t0;
            wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AutopilotRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// A minute of driving while the game saves (a coin counter changes every frame, so the store
// flushes every 5 s): the longest frame, which a save makes, and the 99th percentile.
void BM_DrivingMinuteWithSaves(benchmark::State& state) {
    const auto folder = TempStore();
    double longest = 0, p99 = 0;
    for (auto _ : state) {
        engine::Engine e({folder, true});
        e.store().SetBackgroundSaves(state.range(0) != 0);
        testing_support::SteadyDrive drive;
        if (!drive.Prepare(e, 3)) {
            state.SkipWithError("no player vehicle");
            return;
        }
        for (int i = 0; i < testing_support::SteadyDrive::kWarmUpFrames; ++i) drive.Frame();
        std::vector<double> frames;
        frames.reserve(3600);
        for (int i = 0; i < 3600; ++i) {
            e.store().SetInt("BenchOdometer", i);
            const auto start = std::chrono::steady_clock::now();
            drive.Frame();
            frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(frames.begin(), frames.end());
        longest = std::max(longest, frames.back());
        p99 = std::max(p99, frames[frames.size() * 99 / 100]);
    }
    state.counters["longest_frame_us"] = longest;
    state.counters["p99_frame_us"] = p99;
    std::filesystem::remove_all(folder);
}
// Arg 0: saves in the frame; 1: saves on the store's worker thread, as the window build has them.
BENCHMARK(BM_DrivingMinuteWithSaves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Floor: a bare Bullet truck on a plane, one frame.
void BM_FloorBareTruckFrame(benchmark::State& state) {
    floors::BareTruck truck;
    for (int i = 0; i < 600; ++i) truck.Frame();
    for (auto _ : state) truck.Frame();
    state.counters["mean_kmh"] = truck.speedKmh();
}
BENCHMARK(BM_FloorBareTruckFrame)->Unit(benchmark::kMicrosecond);

// Floor: the bare truck over the same minute of game time as the autopilot run.
void BM_FloorBareTruckRun(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto truck = std::make_unique<floors::BareTruck>();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 60 * 60; ++i) truck->Frame();
            gameSeconds += 60.0;
            wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_FloorBareTruckRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return floors::RunWithFloors(argc, argv,
                                 {{"BM_CareerLevelFrameDriving", "BM_FloorBareTruckFrame", ""},
                                  {"BM_AutopilotRun/iterations:3", "BM_FloorBareTruckRun/iterations:3",
                                   "game_s_per_wall_s"}});
}
