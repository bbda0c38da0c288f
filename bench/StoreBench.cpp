/*
 * Times flushing a small store to disk and reading and writing single keys in it, and sets the
 * flush beside plain system calls that save a file of about the same size. Each benchmark makes
 * its own scratch folder, opens a store there and fills it before the timed loop. The folder is
 * declared ahead of the store, so the store is destroyed first and the directory is still there if
 * it writes on the way out.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/floors/FloorReport.h"
#include "bench/floors/RawSave.h"
#include "engine/store/PersistentStore.h"

namespace {

// Saves go to a folder beside the working directory (the build folder), i.e. to the real disk, not a tmpfs.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::current_path() / "store-bench-XXXXXX").string();
        // If mkdtemp fails, m_path stays empty and the destructor has nothing to remove.
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    // A copy would share the path, and the first one destroyed would delete the other's directory.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// About what a save holds: progress counters and a few preference texts.
constexpr int kKeys = 50;

void Fill(engine::PersistentStore& store) {
    for (int i = 0; i < kKeys; ++i) {
        // Keys 0, 5, up to 45 are texts, the other forty are integers: 37 % 5 is 2, so counter37
        // exists and holds 37000.
        if (i % 5 == 0) {
            store.SetString("prefs/option" + std::to_string(i), "value of preference " + std::to_string(i));
        } else {
            store.SetInt("progress/counter" + std::to_string(i), i * 1000);
        }
    }
}

void BM_FlushFiftyKeys(benchmark::State& state) {
    BenchFolder folder;
    engine::PersistentStore store(folder.Path());
    Fill(store);
    int32_t miles = 0;
    for (auto _ : state) {
        // The value differs from the stored one on each pass (1000 from Fill, then 1, 2, 3), so no
        // flush follows an unchanged write.
        store.SetInt("progress/counter1", ++miles);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
}
// Waiting for the disk uses little CPU time, so wall time is measured; this also adds /real_time
// to the printed name, which main has to match.
BENCHMARK(BM_FlushFiftyKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Floor: the store file's bytes written, synced and renamed with plain system calls.
void BM_FloorRawSave(benchmark::State& state) {
    BenchFolder folder;
    std::string bytes;
    {
        engine::PersistentStore store(folder.Path());
        Fill(store);
        store.Flush();
        std::error_code ec;
        const auto size = std::filesystem::file_size(folder.Path() / "store.dat", ec);
        // Only the length matters to the raw save; 2048 bytes stand in if the size can't be read.
        bytes.assign(ec ? 2048 : size, 'x');
    }
    for (auto _ : state)
        if (!floors::RawSave(folder.Path().string(), bytes)) state.SkipWithError("raw save failed");
}
BENCHMARK(BM_FloorRawSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    engine::PersistentStore store(folder.Path());
    Fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("progress/counter37"));
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
    BenchFolder folder;
    engine::PersistentStore store(folder.Path());
    Fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("progress/nothing here"));
}
BENCHMARK(BM_GetIntAbsent);

void BM_SetIntChanging(benchmark::State& state) {
    BenchFolder folder;
    engine::PersistentStore store(folder.Path());
    Fill(store);
    int32_t value = 0;
    for (auto _ : state) store.SetInt("progress/counter37", ++value);
    store.DeleteAll();  // Nothing to save on the way out.
    store.Flush();
}
BENCHMARK(BM_SetIntChanging);

void BM_SetIntUnchanged(benchmark::State& state) {
    BenchFolder folder;
    engine::PersistentStore store(folder.Path());
    Fill(store);
    // 37000 is what Fill stored for this key, so the value never changes.
    for (auto _ : state) store.SetInt("progress/counter37", 37000);
    store.DeleteAll();
    store.Flush();
}
BENCHMARK(BM_SetIntUnchanged);

}  // namespace

int main(int argc, char** argv) {
    return floors::RunWithFloors(argc, argv, {{"BM_FlushFiftyKeys/real_time", "BM_FloorRawSave/real_time", ""}});
}
