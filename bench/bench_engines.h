#pragma once
// The test script's engines as the store benchmarks run on them, and a connection to one with
// the program's tables.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "bench/insert_floor.h"

#include "boxes/box_dialogue.h"
#include "boxes/recording_message_boxes.h"
#include "db/connection.h"
#include "db/schema.h"

namespace veskarin::bench {

struct BenchEngine {
    const char* name;
    const char* dsn;
    const char* user;  // its password is "veskarin"; none for SQLite
};
inline constexpr BenchEngine kBenchEngines[] = {{"PostgreSQL", "veskarin_pg", "veskarin"},
                                                {"MariaDB", "veskarin_maria", "veskarin"},
                                                {"SQLite", "veskarin_sqlite", ""}};

// Connects `db` to the engine's test database and makes the program's tables; false, with the
// benchmark skipped, when the database cannot be reached.
inline bool OpenBenchEngine(benchmark::State& state, DbConnection& db, const BenchEngine& engine) {
    db.SetSettings(engine.dsn, engine.user, engine.user[0] ? "veskarin" : "");
    if (!db.Connect()) {
        state.SkipWithError(
            "the test database cannot be reached: run through scripts/test.sh --run");
        return false;
    }
    RecordingMessageBoxes yes;
    CheckSchema(db, yes);
    return true;
}

using EngineBenchmark = void (*)(benchmark::State&, const BenchEngine&);
using FloorBenchmark = void (*)(benchmark::State&, const BenchEngine&, FloorKind);

// On each engine: `name` + suffix + engine for each of `runs`, then `name` + engine + the
// floor's name for the three floors; each run `iterations` times, in real time.
inline void RegisterOnEngines(const std::string& name,
                              std::initializer_list<std::pair<const char*, EngineBenchmark>> runs,
                              FloorBenchmark floor, int iterations) {
    for (const BenchEngine& engine : kBenchEngines) {
        for (const auto& [suffix, run] : runs)
            benchmark::RegisterBenchmark((name + suffix + engine.name).c_str(), run, engine)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->UseRealTime();
        for (const FloorKind kind :
             {FloorKind::OneTransaction, FloorKind::MultiRow, FloorKind::Autocommit})
            benchmark::RegisterBenchmark((name + engine.name + FloorName(kind)).c_str(), floor,
                                         engine, kind)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations)
                ->UseRealTime();
    }
}

}  // namespace veskarin::bench
