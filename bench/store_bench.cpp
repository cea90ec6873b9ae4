// Storing files through the companion's store, on the test servers (scripts/test.sh --run):
// files per second on PostgreSQL and SQLite.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boxes/box_dialogue.h"
#include "boxes/recording_message_boxes.h"
#include "cli/db_commands.h"
#include "db/schema.h"
#include "db/statement.h"

namespace {

using namespace veskarin;
namespace fs = std::filesystem;

// One file per station, channel and epoch, as a batch of a network's responses.
std::vector<std::string> MakeFiles(const fs::path& dir, int count) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        const std::string station = "S" + std::to_string(i / 12);
        const char* channels[] = {"BHZ", "BHN", "BHE", "HHZ"};
        const std::string channel = channels[(i / 3) % 4];
        const int year = 2000 + i % 3;
        const fs::path path = dir / (station + channel + std::to_string(year) + ".sac");
        std::ofstream(path) << "# Station " << station << "\n# Channel " << channel
                            << "\n# Location 00\n# Network XX\n# Time " << year
                            << ".01.01 00:00:00\nZEROS 3\n0 0\n0 0\n-15.15 0\nPOLES 5\n"
                               "-0.037 0.037\n-0.037 -0.037\n-15.64 0\n-97.34 400.7\n"
                               "-97.34 -400.7\nCONSTANT 5.0e+12\n";
        files.push_back(path.string());
    }
    return files;
}

void StoreFiles(benchmark::State& state, const char* dsn, const char* user) {
    char pattern[] = "/tmp/veskarin-bench-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    const std::vector<std::string> files = MakeFiles(dir, 300);
    PrintedMessageBoxes boxes;
    DbConnection db;
    db.SetSettings(dsn, user, user[0] ? "veskarin" : "");
    if (!db.Connect()) {
        state.SkipWithError(
            "the test database cannot be reached: run through scripts/test.sh --run");
        return;
    }
    RecordingMessageBoxes yes;
    CheckSchema(db, yes);
    for (auto _ : state) {
        state.PauseTiming();
        ExecuteOnce(db, "DELETE FROM CALIBRATION");
        state.ResumeTiming();
        for (const std::string& f : files) {
            for (const cli::StoreFileResult& r : cli::StoreResponseFile(db, boxes, f, {}))
                if (r.kind == cli::StoreFileResult::Failed) state.SkipWithError(r.message.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
    fs::remove_all(dir);
}

void BM_StorePostgreSQL(benchmark::State& state) { StoreFiles(state, "veskarin_pg", "veskarin"); }
void BM_StoreSQLite(benchmark::State& state) { StoreFiles(state, "veskarin_sqlite", ""); }

BENCHMARK(BM_StorePostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StoreSQLite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
