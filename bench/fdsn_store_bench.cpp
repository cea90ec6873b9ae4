// A data centre's answer of 9,000 epochs (1,000 stations x 3 channels x 3 epochs) fetched from
// the tests' station service on the loopback and stored in one step (the companion's store
// --service), against storing the same file read from disk, on the test servers
// (scripts/test.sh --run build/bench/veskarin_fdsn_store_bench).  Target: the fetch and store
// within 1.5x of the store of the file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/stationxml_network.h"
#include "boxes/box_dialogue.h"
#include "boxes/recording_message_boxes.h"
#include "cli/db_commands.h"
#include "cli/fetch_commands.h"
#include "db/schema.h"
#include "db/statement.h"
#include "tests/support/fdsn_servers.h"

namespace {

using namespace veskarin;
namespace fs = std::filesystem;

constexpr int kStations = 1000;

const std::string& NetworkFile() {
    static const std::string path = [] {
        const fs::path p = fs::temp_directory_path() /
                           ("veskarin-fdsn-bench-" + std::to_string(::getpid()) + ".xml");
        std::FILE* f = std::fopen(p.c_str(), "wb");
        bench::WriteStationXmlNetwork(kStations, [&](std::string_view piece) {
            std::fwrite(piece.data(), 1, piece.size(), f);
        });
        std::fclose(f);
        return p.string();
    }();
    return path;
}

// The service over the generated file, started once for the run.
test::StationServers& Service() {
    static test::StationServers servers({NetworkFile()});
    return servers;
}

bool Open(benchmark::State& state, DbConnection& db, const char* dsn, const char* user) {
    db.SetSettings(dsn, user, user[0] ? "veskarin" : "");
    if (!db.Connect()) {
        state.SkipWithError("the test database cannot be reached: run through scripts/test.sh --run");
        return false;
    }
    RecordingMessageBoxes yes;
    CheckSchema(db, yes);
    return true;
}

// Stores the epochs `store` gives (the file's, or the service's), the table emptied first.
template <typename Store>
void Run(benchmark::State& state, const char* dsn, const char* user, Store store) {
    PrintedMessageBoxes boxes;
    DbConnection db;
    if (!Open(state, db, dsn, user)) return;
    std::size_t stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ExecuteOnce(db, "DELETE FROM CALIBRATION");
        state.ResumeTiming();
        stored = 0;
        for (const cli::StoreFileResult& r : store(db, boxes)) {
            if (r.kind == cli::StoreFileResult::Failed) state.SkipWithError(r.message.c_str());
            ++stored;
        }
    }
    state.counters["epochs"] = static_cast<double>(stored);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stored));
}

void StoreFile(benchmark::State& state, const char* dsn, const char* user) {
    Run(state, dsn, user, [](DbConnection& db, PrintedMessageBoxes& boxes) {
        return cli::StoreResponseFile(db, boxes, NetworkFile(), {});
    });
}

void FetchAndStore(benchmark::State& state, const char* dsn, const char* user) {
    Run(state, dsn, user, [](DbConnection& db, PrintedMessageBoxes& boxes) {
        ResponseFile answer;
        std::string error;
        if (cli::FetchBlocks({.service = Service().Data()}, {}, answer, error) != cli::kExitOk) {
            cli::StoreFileResult failed;
            failed.message = error;
            return std::vector<cli::StoreFileResult>{failed};
        }
        return cli::StoreResponseBlocks(db, boxes, answer, {});
    });
}

// The fetch and the reading of the answer alone, and the reading of the file alone: what the
// service adds before the store.
void BM_FdsnFetchOnly(benchmark::State& state) {
    std::size_t blocks = 0;
    for (auto _ : state) {
        ResponseFile answer;
        std::string error;
        if (cli::FetchBlocks({.service = Service().Data()}, {}, answer, error) != cli::kExitOk)
            state.SkipWithError(error.c_str());
        blocks = answer.blocks.size();
    }
    state.counters["epochs"] = static_cast<double>(blocks);
}
void BM_FdsnReadFileOnly(benchmark::State& state) {
    std::size_t blocks = 0;
    for (auto _ : state) blocks = ReadResponseFile(NetworkFile(), nullptr).blocks.size();
    state.counters["epochs"] = static_cast<double>(blocks);
}
BENCHMARK(BM_FdsnFetchOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FdsnReadFileOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FdsnStoreFilePostgreSQL(benchmark::State& s) { StoreFile(s, "veskarin_pg", "veskarin"); }
void BM_FdsnFetchAndStorePostgreSQL(benchmark::State& s) {
    FetchAndStore(s, "veskarin_pg", "veskarin");
}
void BM_FdsnStoreFileSQLite(benchmark::State& s) { StoreFile(s, "veskarin_sqlite", ""); }
void BM_FdsnFetchAndStoreSQLite(benchmark::State& s) { FetchAndStore(s, "veskarin_sqlite", ""); }

BENCHMARK(BM_FdsnStoreFilePostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FdsnFetchAndStorePostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_FdsnStoreFileSQLite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FdsnFetchAndStoreSQLite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(NetworkFile());
    return 0;
}
