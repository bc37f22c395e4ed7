// Cost of the settings store: reads go to the file every time and each write is a synced commit,
// so these say how often the game may touch it.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~BenchDir() { fs::remove_all(dir_); }
    fs::path file() const { return dir_ / platform::SqliteStore::kFileName; }

private:
    fs::path dir_;
};

void fill(platform::SettingsStore& store) {
    for (int i = 0; i < 40; ++i) store.set("Gun" + std::to_string(i), i);
}

void BM_SqliteGet(benchmark::State& state) {
    const BenchDir dir;
    platform::SqliteStore store(dir.file(), nullptr);
    fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.get("Gun17"));
}
BENCHMARK(BM_SqliteGet);

void BM_SqliteGetMissing(benchmark::State& state) {
    const BenchDir dir;
    const platform::SqliteStore store(dir.file(), nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(store.get("Slot4"));
}
BENCHMARK(BM_SqliteGetMissing);

// Every write waits for the disk; items per second is writes per second.
void BM_SqliteSet(benchmark::State& state) {
    const BenchDir dir;
    platform::SqliteStore store(dir.file(), nullptr);
    int value = 0;
    for (auto _ : state) store.set("Coin", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSet)->Unit(benchmark::kMicrosecond);

void BM_SqliteOpen(benchmark::State& state) {
    const BenchDir dir;
    {
        platform::SqliteStore store(dir.file(), nullptr);
        fill(store);
    }
    for (auto _ : state) benchmark::DoNotOptimize(platform::SqliteStore(dir.file(), nullptr));
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

void BM_MemoryGet(benchmark::State& state) {
    platform::MemoryStore store;
    fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.get("Gun17"));
}
BENCHMARK(BM_MemoryGet);

}  // namespace

BENCHMARK_MAIN();
