#pragma once
// The test script's engines as the store benchmarks run on them, and a connection to one with
// the program's tables.

#include <benchmark/benchmark.h>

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

}  // namespace veskarin::bench
