// Storing a network's StationXML (1,000 stations x 3 channels x 3 epochs, 9,000 responses)
// through the companion's store, on the test servers (scripts/test.sh --run
// build/bench/veskarin_stationxml_store_bench), on PostgreSQL, MariaDB and SQLite, each beside
// its floors (bench/insert_floor.h): the rows the store left behind inserted again through
// ODBC in one transaction, as one-row and as 100-row INSERTs, and one-row INSERTs committed
// each on its own.  Target: the store within 2x of the one-transaction floor.  And the same
// answer fetched from the tests' station service on the loopback and stored in one step
// (store --service): target, within 1.5x of the store of the file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_engines.h"
#include "bench/insert_floor.h"
#include "bench/stationxml_network.h"
#include "boxes/box_dialogue.h"
#include "boxes/recording_message_boxes.h"
#include "cli/db_commands.h"
#include "cli/fetch_commands.h"
#include "db/schema.h"
#include "db/statement.h"
#include "import/response_blocks.h"
#include "tests/support/fdsn_servers.h"

namespace {

using namespace veskarin;
namespace fs = std::filesystem;

constexpr int kStations = 1000;

// The generated file, written once for every benchmark of the run.
const std::string& NetworkFile() {
    static const std::string path = [] {
        const fs::path p = fs::temp_directory_path() /
                           ("veskarin-store-bench-" + std::to_string(::getpid()) + ".xml");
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

std::vector<cli::StoreFileResult> StoreFile(DbConnection& db, PrintedMessageBoxes& boxes) {
    return cli::StoreResponseFile(db, boxes, NetworkFile(), {});
}

// The generated network's blocks as the service answers them, or the failure as one result.
std::vector<cli::StoreFileResult> FetchAndStore(DbConnection& db, PrintedMessageBoxes& boxes) {
    ResponseFile answer;
    std::string error;
    if (cli::FetchBlocks({.service = Service().Data()}, {}, answer, error) != cli::kExitOk) {
        cli::StoreFileResult failed;
        failed.message = error;
        return {failed};
    }
    return cli::StoreResponseBlocks(db, boxes, answer, {});
}

using NetworkStore = std::vector<cli::StoreFileResult> (*)(DbConnection&, PrintedMessageBoxes&);

// The network stored once; the epochs stored, 0 after a failed store.
std::size_t StoreOnce(benchmark::State& state, DbConnection& db, PrintedMessageBoxes& boxes,
                      NetworkStore store = StoreFile) {
    std::size_t stored = 0;
    for (const cli::StoreFileResult& r : store(db, boxes)) {
        if (r.kind == cli::StoreFileResult::Failed) {
            state.SkipWithError(r.message.c_str());
            return 0;
        }
        ++stored;
    }
    return stored;
}

template <NetworkStore store>
void StoreNetwork(benchmark::State& state, const bench::BenchEngine& engine) {
    PrintedMessageBoxes boxes;
    DbConnection db;
    if (!bench::OpenBenchEngine(state, db, engine)) return;
    std::size_t stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ExecuteOnce(db, "DELETE FROM CALIBRATION");
        state.ResumeTiming();
        if ((stored = StoreOnce(state, db, boxes, store)) == 0) break;
    }
    state.counters["epochs"] = static_cast<double>(stored);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stored));
}

// The fetch and the reading of its answer alone (the service started before the first).
void BM_StationXmlFetchOnly(benchmark::State& state) {
    Service();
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

void Floor(benchmark::State& state, const bench::BenchEngine& engine, bench::FloorKind kind) {
    PrintedMessageBoxes boxes;
    DbConnection db;
    if (!bench::OpenBenchEngine(state, db, engine)) return;
    ExecuteOnce(db, "DELETE FROM CALIBRATION");
    if (StoreOnce(state, db, boxes) == 0) return;
    bench::RunFloorOn(state, db, engine, kind);
}

}  // namespace

int main(int argc, char** argv) {
    bench::RegisterOnEngines("BM_StationXmlStore",
                             {{"", StoreNetwork<StoreFile>}, {"Fetched", StoreNetwork<FetchAndStore>}},
                             Floor, 2);
    benchmark::RegisterBenchmark("BM_StationXmlFetchOnly", BM_StationXmlFetchOnly)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(NetworkFile());
    return 0;
}
