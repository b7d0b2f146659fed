// Saved store costs: a cached read, a durable write, and opening a store of 100 keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// A scratch data folder for one benchmark, removed afterwards.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        // mkdtemp replaces the six X's in place, which is why the pattern is a writable string.
        std::string pattern = (fs::temp_directory_path() / "ironshift-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDir() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void fill(platform::KeyValueStore& store, int keys) {
    for (int i = 0; i < keys; ++i) store.setInt("key" + std::to_string(i), i);
}

void BM_CachedGetInt(benchmark::State& state) {
    ScratchDir dir;
    // Declared after dir, so the store is destroyed before its folder is removed.
    auto store = platform::SqliteStore::open(dir.path);
    fill(*store, 100);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("key57"));
}
BENCHMARK(BM_CachedGetInt)->Unit(benchmark::kNanosecond);

void BM_DurableSetInt(benchmark::State& state) {
    ScratchDir dir;
    auto store = platform::SqliteStore::open(dir.path);
    fill(*store, 100);
    int value = 0;
    // The value changes each time, so no write repeats what is already stored.
    for (auto _ : state) store->setInt("coinsearned", ++value);
    // Checked once after the loop, outside the timed part.
    if (store->failedWrites() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

void BM_OpenWith100Keys(benchmark::State& state) {
    ScratchDir dir;
    {
        auto store = platform::SqliteStore::open(dir.path);
        fill(*store, 100);
    }
    for (auto _ : state) {
        // The store is destroyed at the end of each iteration, so the time includes closing it as
        // well as opening it.
        auto store = platform::SqliteStore::open(dir.path);
        if (store->size() != 100) state.SkipWithError("store lost keys");
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_OpenWith100Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
