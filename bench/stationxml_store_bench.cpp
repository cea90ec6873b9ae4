// Storing a network's StationXML (1,000 stations x 3 channels x 3 epochs, 9,000 responses)
// through the companion's store, on the test servers (scripts/test.sh --run
// build/bench/veskarin_stationxml_store_bench), on PostgreSQL, MariaDB and SQLite, each beside
// its floors (bench/insert_floor.h): the rows the store left behind inserted again through
// ODBC in one transaction, as one-row and as 100-row INSERTs, and one-row INSERTs committed
// each on its own.  Target: the store within 2x of the one-transaction floor.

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
#include "db/schema.h"
#include "db/statement.h"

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

// The network stored once; the epochs stored, 0 after a failed store.
std::size_t StoreOnce(benchmark::State& state, DbConnection& db, PrintedMessageBoxes& boxes) {
    std::size_t stored = 0;
    for (const cli::StoreFileResult& r : cli::StoreResponseFile(db, boxes, NetworkFile(), {})) {
        if (r.kind == cli::StoreFileResult::Failed) {
            state.SkipWithError(r.message.c_str());
            return 0;
        }
        ++stored;
    }
    return stored;
}

void StoreNetwork(benchmark::State& state, const bench::BenchEngine& engine) {
    PrintedMessageBoxes boxes;
    DbConnection db;
    if (!bench::OpenBenchEngine(state, db, engine)) return;
    std::size_t stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ExecuteOnce(db, "DELETE FROM CALIBRATION");
        state.ResumeTiming();
        if ((stored = StoreOnce(state, db, boxes)) == 0) break;
    }
    state.counters["epochs"] = static_cast<double>(stored);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stored));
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
    bench::RegisterOnEngines("BM_StationXmlStore", {{"", StoreNetwork}}, Floor, 2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(NetworkFile());
    return 0;
}
