// Storing a network's StationXML (1,000 stations x 3 channels x 3 epochs, 9,000 responses)
// through the companion's store, on the test servers (scripts/test.sh --run
// build/bench/veskarin_stationxml_store_bench), against the floor: the same number of plain
// INSERTs of the same texts through ODBC, one prepared statement, each row committed as the
// store commits each epoch.  Target: the store within 2x of the floor.  And the same answer
// fetched from the tests' station service on the loopback and stored in one step (store
// --service): target, within 1.5x of the store of the file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/stationxml_network.h"
#include "boxes/box_dialogue.h"
#include "boxes/recording_message_boxes.h"
#include "cli/db_commands.h"
#include "cli/fetch_commands.h"
#include "db/schema.h"
#include "db/statement.h"
#include "formats/stored_form.h"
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

// A connection to the test database with the program's tables, or the reason there is none.
bool Open(benchmark::State& state, DbConnection& db, const char* dsn, const char* user) {
    db.SetSettings(dsn, user, user[0] ? "veskarin" : "");
    if (!db.Connect()) {
        state.SkipWithError(
            "the test database cannot be reached: run through scripts/test.sh --run");
        return false;
    }
    RecordingMessageBoxes yes;
    CheckSchema(db, yes);
    return true;
}

// The service over the generated file, started once for the run.
test::StationServers& Service() {
    static test::StationServers servers({NetworkFile()});
    return servers;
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

std::vector<cli::StoreFileResult> StoreFile(DbConnection& db, PrintedMessageBoxes& boxes) {
    return cli::StoreResponseFile(db, boxes, NetworkFile(), {});
}

using NetworkStore = std::vector<cli::StoreFileResult> (*)(DbConnection&, PrintedMessageBoxes&);

void StoreNetwork(benchmark::State& state, const char* dsn, const char* user,
                  NetworkStore store = StoreFile) {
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

// The same texts and intervals as plain INSERTs.
void InsertFloor(benchmark::State& state, const char* dsn, const char* user) {
    RecordingMessageBoxes boxes;
    DbConnection db;
    if (!Open(state, db, dsn, user)) return;
    const ResponseFile file = ReadResponseFile(NetworkFile(), nullptr);
    std::vector<std::string> texts;
    for (const ResponseBlock& b : file.blocks) texts.push_back(ToStoredForm(b.epoch.text));
    for (auto _ : state) {
        state.PauseTiming();
        ExecuteOnce(db, "DELETE FROM CALIBRATION");
        state.ResumeTiming();
        // one prepared statement for closed epochs and one for open ones, as the store's insert
        Statement closed(db), open(db);
        const std::string columns =
            "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,"
            "ID_SENS,FREQ,ID_FREQ,SAC,LDDATE) VALUES(?,?,?,?,?,";
        if (!closed.Prepare(columns + "?,?,?,?,?,?,?)") ||
            !open.Prepare(columns + "NULL,?,?,?,?,?,?)"))
            state.SkipWithError("the INSERT cannot be prepared");
        for (std::size_t i = 0; i < file.blocks.size(); ++i) {
            const ResponseBlock& b = file.blocks[i];
            const IntervalText t = BlockInterval(b);
            const bool hasEnd = t.end && !t.end->empty();
            Statement& stmt = hasEnd ? closed : open;
            std::vector<Param> values{Code(b.epoch.id.network), Code(b.epoch.id.location),
                                      Code(b.epoch.id.station), Code(b.epoch.id.channel),
                                      Timestamp(ParseTimestamp(t.start))};
            if (hasEnd) values.push_back(Timestamp(ParseTimestamp(*t.end)));
            values.insert(values.end(),
                          {Double(1.0), Short(1), Double(1.0), Short(1), ResponseText(texts[i]),
                           Timestamp(ParseTimestamp("2024.01.01 00:00:00"))});
            if (!stmt.Execute(values)) state.SkipWithError(stmt.Diagnostic().c_str());
        }
    }
    state.counters["epochs"] = static_cast<double>(file.blocks.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(file.blocks.size()));
}

void BM_StationXmlStorePostgreSQL(benchmark::State& s) {
    StoreNetwork(s, "veskarin_pg", "veskarin");
}
void BM_StationXmlInsertFloorPostgreSQL(benchmark::State& s) {
    InsertFloor(s, "veskarin_pg", "veskarin");
}
void BM_StationXmlStoreSQLite(benchmark::State& s) { StoreNetwork(s, "veskarin_sqlite", ""); }
void BM_StationXmlInsertFloorSQLite(benchmark::State& s) { InsertFloor(s, "veskarin_sqlite", ""); }

void BM_StationXmlFetchAndStorePostgreSQL(benchmark::State& s) {
    StoreNetwork(s, "veskarin_pg", "veskarin", FetchAndStore);
}
void BM_StationXmlFetchAndStoreSQLite(benchmark::State& s) {
    StoreNetwork(s, "veskarin_sqlite", "", FetchAndStore);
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

BENCHMARK(BM_StationXmlStorePostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_StationXmlInsertFloorPostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_StationXmlFetchOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StationXmlFetchAndStorePostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_StationXmlFetchAndStoreSQLite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_StationXmlStoreSQLite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_StationXmlInsertFloorSQLite)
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
