// Route cost of the path line over the career map's roads: a truck's line is recomputed four times
// a second, so one route must stay far below a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "game/scenes/CareerFile.h"

namespace {

void BM_CareerRoute(benchmark::State& state) {
    std::string error;
    const auto career = game::scenes::CareerFile::Load(game::scenes::CareerFile::DefaultPath(), error);
    if (!career) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Across the map: from the logging camp's road to the harbour.
    const glm::vec3 from(-545, 0, 650);
    const glm::vec3 to(600, 0, -395);
    size_t points = 0;
    for (auto _ : state) {
        auto line = career->roads->Route(from, to);
        points = line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_CareerRoute);

void BM_CareerFileLoad(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto career = game::scenes::CareerFile::Load(game::scenes::CareerFile::DefaultPath(), error);
        benchmark::DoNotOptimize(career);
    }
}
BENCHMARK(BM_CareerFileLoad);

}  // namespace

BENCHMARK_MAIN();
