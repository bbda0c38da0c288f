// Frame-loop costs: a career level's frame and the per-component overhead of the loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "bench/floors/FloorReport.h"
#include "bench/floors/VirtualLoop.h"
#include "game/GameBindings.h"

namespace {

// mkdtemp overwrites the trailing XXXXXX in templ's own buffer, so the returned path is the
// directory it made. The path is empty if that fails.
std::filesystem::path TempStore() {
    std::string templ = (std::filesystem::temp_directory_path() / "haulroad-bench-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) return {};
    return templ;
}

class Counter : public engine::Component {
public:
    std::string_view TypeName() const override { return "Counter"; }
    // One increment is all the work, so the time per component is almost wholly the loop's.
    void Update() override { ++count; }
    int count = 0;
};

// The inner block destroys the engine before its store folder is removed. The extra RunFrame ahead
// of the loop keeps the scene's first frame out of the timing.
void BM_FrameLoopPerComponent(benchmark::State& state) {
    const auto folder = TempStore();
    {
        engine::Engine e({folder, true});
        const auto n = static_cast<int>(state.range(0));
        e.SetBuildOrder({{"S", [n](engine::Scene& s) {
                              for (int i = 0; i < n; ++i) s.CreateObject("c").AddComponent<Counter>();
                          }}});
        e.LoadSceneNow("S");
        e.RunFrame();
        for (auto _ : state) e.RunFrame(1.0 / 60.0);
        state.SetItemsProcessed(state.iterations() * n);
        // kIsRate divides the updates by elapsed seconds and kInvert flips that into seconds per
        // update: 100 frames of 1000 components in 1 ms give 1e-8, shown as 10n.
        state.counters["ns_per_component"] =
            benchmark::Counter(static_cast<double>(state.iterations() * n),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameLoopPerComponent)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Floor: the same number of virtual Update calls on heap objects, no engine.
void BM_FloorVirtualLoop(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    floors::VirtualLoop loop(n);
    for (auto _ : state) loop.Frame();
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloorVirtualLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CareerLevelFrame(benchmark::State& state) {
    const auto folder = TempStore();
    {
        engine::Engine e({folder, true});
        game::Boot(e);
        // Mode and level go into the store before the load, so they are already there when the
        // scene is built.
        e.store().SetInt("CurrentMode", 0);
        e.store().SetInt("SelectedLevel", 3);
        e.LoadSceneNow("GameMenu");
        e.RunFor(2.0);  // past the traffic routine and the first checkpoint
        for (auto _ : state) e.RunFrame(1.0 / 60.0);
        state.counters["components"] = static_cast<double>(e.AllComponents().size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CareerLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Both names carry the /10000 argument because results are looked up by printed name; a pair
    // with a name not found is left out of the ratio table.
    return floors::RunWithFloors(argc, argv,
                                 {{"BM_FrameLoopPerComponent/10000", "BM_FloorVirtualLoop/10000", "ns_per_component"}});
}
