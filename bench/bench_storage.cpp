/*
 * Times single operations of the settings store and the game log, with their files in a temporary
 * folder made for each benchmark. The folder object is declared first in each function, so it is
 * destroyed last, after the store or logger using it. The log benchmarks also redirect the data
 * directory there before initializing the logger, and clear that override at the end.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/AppDataDir.h"
#include "engine/storage/SettingsStore.h"
#include "game/core/Logger.h"

namespace {

// A temporary folder for one benchmark, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "eightlanes-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer.
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing from the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// One setting written and saved: the cost of a durable save (one flush of the log file).
void BM_SettingsWriteAndSave(benchmark::State& state) {
    ScratchDir dir;
    engine::SettingsStore store(dir.Path() + "/settings.db");
    int32_t value = 0;
    for (auto _ : state) {
        // The value changes on each pass, so no write repeats the previous one.
        store.WriteInt("last_game_loading", ++value);
        benchmark::DoNotOptimize(store.Save());
    }
}
BENCHMARK(BM_SettingsWriteAndSave);

void BM_SettingsRead(benchmark::State& state) {
    ScratchDir dir;
    engine::SettingsStore store(dir.Path() + "/settings.db");
    store.WriteFloat("music_volume", 0.5f);
    store.Save();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.ReadFloat("music_volume", 1.0f));
    }
}
BENCHMARK(BM_SettingsRead);

// The per-frame call of the game log when no line is pending.
void BM_LoggerPumpIdle(benchmark::State& state) {
    ScratchDir dir;
    engine::AppDataDir::SetOverride(dir.Path());
    game::Logger logger;
    logger.Initialize();
    // Empties the log before timing, so Pump finds no line left from Initialize.
    logger.Flush();
    for (auto _ : state) {
        logger.Pump();
    }
    engine::AppDataDir::SetOverride({});
}
BENCHMARK(BM_LoggerPumpIdle);

void BM_LoggerBufferFormatted(benchmark::State& state) {
    ScratchDir dir;
    engine::AppDataDir::SetOverride(dir.Path());
    game::Logger logger;
    logger.Initialize();
    int i = 0;
    for (auto _ : state) {
        logger.Buffer("Buff {0} deapplied again.", ++i);
    }
    engine::AppDataDir::SetOverride({});
}
BENCHMARK(BM_LoggerBufferFormatted);

}  // namespace

BENCHMARK_MAIN();
