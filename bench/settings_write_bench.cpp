// One settings write to settings.db on disk, as the game makes one for every coin picked up: the
// cost of the committed transaction, with the file in a fresh folder under the temporary folder
// (TMPDIR decides which disk).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/backend/sqlite/settings_store.h"

namespace {

namespace fs = std::filesystem;

void BM_SettingsWrite(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("runshot_settings_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        platform::SqliteSettingsStore store(dir / "settings.db");
        int money = 0;
        for (auto _ : state)
            store.SetInt("Money", ++money);
        state.counters["persistent"] = store.IsPersistent() ? 1 : 0;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
