// The cost of the sound mix: one frame of a gameplay scene's voices, and loading the game's sounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/floors/FloorReport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"

namespace {

/// An engine whose store lives in a scratch folder, away from the player's saved state.
engine::EngineConfig ScratchConfig() {
    engine::EngineConfig config;
    config.storeFolder = std::filesystem::temp_directory_path() / "haulroad-audio-bench";
    return config;
}

/// A frame (1/60 s at 44.1 kHz) of `voices` looping 22.05 kHz clips, as a level with radio, ambience
/// and a few layered effects has.
void BM_MixOneFrame(benchmark::State& state) {
    engine::Engine e(ScratchConfig());
    engine::AudioMixer mixer(e, 44100);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = 22050;
    clip->samples.assign(22050 * 5, 0.1f);
    clip->length = 5;
    std::vector<engine::AudioSource::Voice> voices;
    for (int64_t i = 0; i < state.range(0); ++i)
        voices.push_back({clip, 0.37 * static_cast<double>(i), 0.5f, true, 10});
    std::vector<float> out(735 * 2);
    for (auto _ : state) {
        mixer.Mix(voices, 1.0 / 60, 1.0 / 60, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 735);
}
BENCHMARK(BM_MixOneFrame)->Arg(1)->Arg(8)->Arg(32);

/// Floor: the same voices mixed by a bare phase accumulator (position += step, wrap by subtraction,
/// linear interpolation), no timing logic.
void BM_FloorPhaseAccumulatorMix(benchmark::State& state) {
    std::vector<float> clip(22050 * 5, 0.1f);
    const auto n = static_cast<double>(clip.size());
    std::vector<double> phases;
    for (int64_t i = 0; i < state.range(0); ++i) phases.push_back(std::fmod(0.37 * static_cast<double>(i) * 22050, n));
    std::vector<float> out(735 * 2);
    const double step = 22050.0 / 44100.0;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (double& pos : phases) {
            for (size_t k = 0; k < 735; ++k) {
                const auto i = static_cast<size_t>(pos);
                const auto frac = static_cast<float>(pos - static_cast<double>(i));
                const float a = clip[i], b = clip[i + 1 < clip.size() ? i + 1 : 0];
                const float v = (a + (b - a) * frac) * 0.5f;
                out[2 * k] += v;
                out[2 * k + 1] += v;
                pos += step;
                if (pos >= n) pos -= n;
            }
        }
        for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FloorPhaseAccumulatorMix)->Arg(8);

/// Loading and converting the five radio stations (about 110 s of sound) into a fresh library.
void BM_LoadRadioStations(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine e(ScratchConfig());
        auto& library = engine::ClipLibrary::Of(e);
        for (int i = 1; i <= 5; ++i)
            benchmark::DoNotOptimize(library.Get("sounds/radio_" + std::to_string(i) + ".wav"));
    }
}
BENCHMARK(BM_LoadRadioStations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return floors::RunWithFloors(argc, argv, {{"BM_MixOneFrame/8", "BM_FloorPhaseAccumulatorMix/8", ""}});
}
