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

// A connection of the floors' own, straight through ODBC.  PostgreSQL's driver is told to
// roll back whole transactions on errors (Protocol=7.4-1): by default it sends a SAVEPOINT
// before each statement of a transaction, and a transaction of thousands of them is slowed by
// the server's subtransactions, which no floor should be.
struct FloorConnection {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    explicit FloorConnection(const BenchEngine& engine) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        std::string text = std::string("DSN=") + engine.dsn + ";UID=" + engine.user +
                           ";PWD=" + (engine.user[0] ? "veskarin" : "") + ";";
        if (std::string(engine.name) == "PostgreSQL") text += "Protocol=7.4-1;";
        SQLCHAR out[1024];
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)text.c_str(), SQL_NTS, out,
                                            sizeof out, &length, SQL_DRIVER_NOPROMPT))) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            dbc = SQL_NULL_HDBC;
        }
    }
    ~FloorConnection() {
        if (dbc != SQL_NULL_HDBC) {
            SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    FloorConnection(const FloorConnection&) = delete;
    FloorConnection& operator=(const FloorConnection&) = delete;
};

// The benchmark of a floor on the rows `db` holds, inserted again on a FloorConnection.
inline void RunFloorOn(benchmark::State& state, DbConnection& db, const BenchEngine& engine,
                       FloorKind kind) {
    std::vector<FloorRow> rows = ReadStoredRows(db.Dbc());
    FloorConnection floor(engine);
    if (floor.dbc == SQL_NULL_HDBC) {
        state.SkipWithError("the floor's connection failed");
        return;
    }
    RunFloor(state, floor.dbc, rows, kind);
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
