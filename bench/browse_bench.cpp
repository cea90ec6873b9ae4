// The record browser on a CALIBRATION of 100,000 rows (2,000 stations) and of 1,000,000 rows
// (20,000 stations), each station with 3 channels x 1-3 locations x 8-9 intervals, on the
// PostgreSQL test server: the whole cascade from the station list to a shown row, and a change
// of the selected station, each next to the same statements run directly through ODBC (the
// floor the driver and the server set).  Both sizes show whether the browser's cost grows with
// the rows as the floor's does.
//
// Run with the test servers up and the test odbc.ini active (see scripts/test.sh); the data
// source is veskarin_pg unless VESKARIN_BENCH_DSN names another.  The table of the last size
// run is left behind for veskarin_browse_window_bench.

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "boxes/box_dialogue.h"
#include "boxes/recording_message_boxes.h"
#include "browse/record_browser.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "formats/timestamp.h"
#include "tests/support/db_query.h"

namespace veskarin {
namespace {

// 50 rows a station: 3 channels x 1-3 locations (2 on average) x 8 or 9 intervals.
int StationsOf(long rows) { return static_cast<int>(rows / 50); }

std::string StationCode(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "S%05d", i);
    return code;
}

std::string Literal(const SQL_TIMESTAMP_STRUCT& t) {
    char text[64];
    std::snprintf(text, sizeof text, "'%04d-%02d-%02d %02d:%02d:%02d'", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// The connection, with a table of the size asked for (filled when it holds another).
struct Database {
    RecordingMessageBoxes boxes;
    DbConnection db;
    bool connected = false;
    long rows = 0;    // the rows of the table as filled; 0 when it could not be
    std::string why;  // what went wrong, for the benchmark's error

    Database() {
        const char* dsn = std::getenv("VESKARIN_BENCH_DSN");
        db.SetSettings(dsn ? dsn : "veskarin_pg", "veskarin", "veskarin");
        connected = static_cast<bool>(db.Connect());
        if (!connected) why = "no connection";
    }

    bool Holds(long wanted) {
        if (!connected) return false;
        if (rows == wanted) return true;
        long count = 0, stations = 0;
        if (test::QueryLong(db, "SELECT COUNT(*) FROM CALIBRATION", count) && count == wanted &&
            test::QueryLong(db, "SELECT COUNT(DISTINCT STA) FROM CALIBRATION", stations) &&
            stations == StationsOf(wanted)) {
            rows = wanted;
            return true;
        }
        rows = 0;
        for (const char* t : {"CALIBRATION", "TMP_CALIBRATION", "SITECHAN", "ID_FREQ", "ID_SENS"})
            ExecuteOnce(db, std::string("DROP TABLE IF EXISTS ") + t);
        if (!CheckSchema(db, boxes)) {
            why = "schema";
            return false;
        }
        if (!Fill(wanted)) return false;
        // what the server's own autovacuum does soon after such a load: the statistics, and
        // the map of pages every reader sees whole, without which a query of the station list
        // reads every row instead of the key alone
        ExecuteOnce(db, "VACUUM ANALYZE CALIBRATION");
        rows = wanted;
        return true;
    }

    // The rows in multi-row INSERTs of one transaction (the table is not what is measured).
    bool Fill(long wanted) {
        Transaction work(db);
        if (!work.started()) {
            why = "no transaction";
            return false;
        }
        const char* channels[] = {"BHE", "BHN", "BHZ"};
        const char* locations[] = {"00", "01", "02"};
        const std::string sac =
            "'ZEROS 3|POLES 5|-0.037 0.037|-0.037 -0.037|-251.3 0|"
            "-131 467.3|-131 -467.3|CONSTANT 5.7e8'";
        const std::string loaded = Literal(MakeTimestamp(2020, 1, 1));
        const int stations = StationsOf(wanted);
        long combos = 0;
        for (int s = 0; s < stations; ++s) combos += 3 * (1 + s % 3);
        const long nines = wanted - 8 * combos;  // the combinations with 9 intervals
        const std::string head =
            "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,ID_SENS,"
            "FREQ,ID_FREQ,SAC,LDDATE) VALUES";
        std::string sql;
        long written = 0, combo = 0, pending = 0;
        auto flush = [&] {
            if (pending == 0) return true;
            std::string error;
            if (!ExecuteOnce(db, sql, &error)) {
                why = error;
                return false;
            }
            pending = 0;
            return true;
        };
        for (int s = 0; s < stations; ++s) {
            const int nloc = 1 + s % 3;
            for (const char* chan : channels) {
                for (int l = 0; l < nloc; ++l, ++combo) {
                    const int intervals = combo < nines ? 9 : 8;
                    for (int k = 0; k < intervals; ++k) {
                        sql += pending == 0 ? head : ",";
                        char sens[32];
                        std::snprintf(sens, sizeof sens, "%.17g", 1e-3 * (k + 1));
                        sql += std::string("(") + (s % 2 ? "'KZ'" : "'KQZ'") + ",'" +
                               locations[l] + "','" + StationCode(s) + "','" + chan + "'," +
                               Literal(MakeTimestamp(2000 + k, 1 + s % 12, 1)) + "," +
                               Literal(MakeTimestamp(2001 + k, 1 + s % 12, 1)) + "," + sens +
                               ",1,1.0,0," + sac + "," + loaded + ")";
                        ++written;
                        if (++pending == 1000) {
                            if (!flush()) return false;
                            sql.clear();
                        }
                    }
                }
            }
        }
        if (!flush()) return false;
        if (written != wanted) {
            why = "the layout gives " + std::to_string(written) + " rows";
            return false;
        }
        return work.Commit();
    }
};

Database& Db() {
    static Database database;
    return database;
}

struct Panel {
    BrowserMemory memory;
    BrowserView view;
    void Step(BrowserStep step) { Browse(Db().db, step, memory, view); }
};

// ---- the floor: the cascade's statements straight through ODBC ----

struct Raw {
    SQLHSTMT h = SQL_NULL_HSTMT;
    explicit Raw(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h); }
    ~Raw() {
        SQLCloseCursor(h);
        SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    // Prepares `sql` and binds `codes` as VARCHAR(8) parameters 1, 2, ...; the codes stay
    // alive until the execution.
    void PrepareWithCodes(const char* sql, const std::vector<std::string>& codes) {
        SQLPrepare(h, (SQLCHAR*)sql, SQL_NTS);
        nts.assign(codes.size(), SQL_NTS);
        for (std::size_t i = 0; i < codes.size(); ++i)
            SQLBindParameter(h, i + 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0,
                             (SQLPOINTER)codes[i].c_str(), 0, &nts[i]);
    }
    std::vector<SQLLEN> nts;
};

// Runs a code query and returns its first row.
std::string RawCodes(SQLHDBC dbc, const char* sql, const std::vector<std::string>& params) {
    Raw s(dbc);
    char code[8] = {}, first[8] = {};
    SQLLEN ind = 0;
    SQLBindCol(s.h, 1, SQL_C_CHAR, code, sizeof code, &ind);
    if (params.empty()) {
        SQLExecDirect(s.h, (SQLCHAR*)sql, SQL_NTS);
    } else {
        s.PrepareWithCodes(sql, params);
        SQLExecute(s.h);
    }
    bool any = false;
    while (SQL_SUCCEEDED(SQLFetch(s.h)))
        if (!any) {
            std::copy(code, code + 8, first);
            any = true;
        }
    return first;
}

void RawShow(SQLHDBC dbc, const std::vector<std::string>& codes) {
    SQL_TIMESTAMP_STRUCT start{}, end{}, first{};
    {
        Raw s(dbc);
        SQLLEN i1 = 0, i2 = 0;
        SQLBindCol(s.h, 1, SQL_C_TYPE_TIMESTAMP, &start, sizeof start, &i1);
        SQLBindCol(s.h, 2, SQL_C_TYPE_TIMESTAMP, &end, sizeof end, &i2);
        s.PrepareWithCodes(
            "SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE STA=? AND NETWORK=? "
            "AND CHAN=? AND LOCATION=? ORDER BY STARTDATE DESC;",
            codes);
        SQLExecute(s.h);
        bool any = false;
        while (SQL_SUCCEEDED(SQLFetch(s.h)))
            if (!any) {
                first = start;
                any = true;
            }
    }
    SQLSMALLINT idSens = 0, idFreq = 0;
    {
        Raw s(dbc);
        static std::vector<char> text(kResponseTextSize);
        double sens = 0, freq = 0;
        SQLLEN ind[5] = {};
        SQLBindCol(s.h, 1, SQL_C_CHAR, text.data(), text.size(), &ind[0]);
        SQLBindCol(s.h, 2, SQL_C_DOUBLE, &sens, 0, &ind[1]);
        SQLBindCol(s.h, 3, SQL_C_SSHORT, &idSens, 0, &ind[2]);
        SQLBindCol(s.h, 4, SQL_C_DOUBLE, &freq, 0, &ind[3]);
        SQLBindCol(s.h, 5, SQL_C_SSHORT, &idFreq, 0, &ind[4]);
        s.PrepareWithCodes(
            "SELECT SAC,SENS,ID_SENS,FREQ,ID_FREQ FROM CALIBRATION WHERE STA=? AND "
            "NETWORK=? AND CHAN=? AND LOCATION=? AND STARTDATE=?;",
            codes);
        SQLBindParameter(s.h, 5, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0,
                         &first, 0, nullptr);
        SQLExecute(s.h);
        SQLFetch(s.h);
    }
    struct Unit {
        const char* table;
        const char* sql;
        SQLSMALLINT* code;
    } units[] = {{"ID_SENS", "SELECT SENS_UNITS FROM ID_SENS WHERE ID_SENS=?;", &idSens},
                 {"ID_FREQ", "SELECT FREQ_UNITS FROM ID_FREQ WHERE ID_FREQ=?", &idFreq}};
    for (const Unit& u : units) {
        {
            Raw s(dbc);
            SQLTables(s.h, nullptr, 0, nullptr, 0, (SQLCHAR*)u.table, SQL_NTS, nullptr, 0);
            SQLFetch(s.h);
        }
        Raw s(dbc);
        char name[64] = {};
        SQLLEN ind = 0;
        SQLBindCol(s.h, 1, SQL_C_CHAR, name, sizeof name, &ind);
        SQLPrepare(s.h, (SQLCHAR*)u.sql, SQL_NTS);
        SQLBindParameter(s.h, 1, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_INTEGER, 0, 0, u.code, 0,
                         nullptr);
        SQLExecute(s.h);
        SQLFetch(s.h);
    }
}

// The station-first cascade below a station, on raw ODBC.
void RawBelowStation(SQLHDBC dbc, const std::string& station) {
    const std::string net =
        RawCodes(dbc, "SELECT DISTINCT NETWORK FROM CALIBRATION WHERE STA=?;", {station});
    const std::string chan = RawCodes(
        dbc, "SELECT DISTINCT CHAN FROM CALIBRATION WHERE NETWORK=? AND STA=?;", {net, station});
    const std::string loc = RawCodes(
        dbc, "SELECT DISTINCT LOCATION FROM CALIBRATION WHERE STA=? AND NETWORK=? AND CHAN=?;",
        {station, net, chan});
    RawShow(dbc, {station, net, chan, loc});
}

bool Ready(benchmark::State& state, long rows) {
    if (Db().Holds(rows)) return true;
    static std::string message;
    message = "the PostgreSQL test database cannot be reached or filled: " + Db().why +
              (Db().boxes.boxes.empty() ? "" : " / " + Db().boxes.boxes.back().text);
    state.SkipWithError(message.c_str());
    return false;
}

void BM_Cascade(benchmark::State& state, long rows) {
    if (!Ready(state, rows)) return;
    Panel panel;
    for (auto _ : state) panel.Step(BrowserStep::Fill);
    if (static_cast<int>(panel.view.station.entries.size()) != StationsOf(rows) ||
        panel.view.row.text.empty())
        state.SkipWithError("the cascade showed no row");
}

void BM_CascadeFloor(benchmark::State& state, long rows) {
    if (!Ready(state, rows)) return;
    const SQLHDBC dbc = Db().db.Dbc();
    for (auto _ : state) {
        const std::string station = RawCodes(dbc, "SELECT DISTINCT STA FROM CALIBRATION", {});
        RawBelowStation(dbc, station);
    }
}

void BM_StationChange(benchmark::State& state, long rows) {
    if (!Ready(state, rows)) return;
    Panel panel;
    panel.Step(BrowserStep::Fill);
    int i = 0;
    for (auto _ : state) {
        panel.view.station.Select((i += 37) % StationsOf(rows));
        panel.Step(BrowserStep::Station);
    }
}

void BM_StationChangeFloor(benchmark::State& state, long rows) {
    if (!Ready(state, rows)) return;
    const SQLHDBC dbc = Db().db.Dbc();
    int i = 0;
    for (auto _ : state) RawBelowStation(dbc, StationCode((i += 37) % StationsOf(rows)));
}

// What the companion's export does to find its row: one known row shown, by its codes and
// start.
void BM_ShowExactRow(benchmark::State& state, long rows) {
    if (!Ready(state, rows)) return;
    Panel panel;
    int i = 0;
    for (auto _ : state) {
        // an odd station: network KZ; its first interval starts in the month of its number
        const int s = ((i += 37) % StationsOf(rows)) | 1;
        char start[32];
        std::snprintf(start, sizeof start, "2000.%02d.01 00:00:00", 1 + s % 12);
        const ChannelId id{"KZ", StationCode(s), "00", "BHE"};
        if (!ShowExactRow(Db().db, id, start, panel.memory, panel.view).shown) {
            state.SkipWithError("the row was not shown");
            return;
        }
    }
}

// Its floor: the station's own list, then the cascade below it.
void BM_ShowExactRowFloor(benchmark::State& state, long rows) {
    if (!Ready(state, rows)) return;
    const SQLHDBC dbc = Db().db.Dbc();
    int i = 0;
    for (auto _ : state) {
        const std::string station = StationCode((i += 37) % StationsOf(rows) | 1);
        RawBelowStation(
            dbc, RawCodes(dbc, "SELECT DISTINCT STA FROM CALIBRATION WHERE STA=?;", {station}));
    }
}

}  // namespace
}  // namespace veskarin

// Each size's benchmarks one after the other, so each table is filled once.
int main(int argc, char** argv) {
    using namespace veskarin;
    for (const long rows : {100000L, 1000000L}) {
        const std::string size = "/rows:" + std::to_string(rows);
        for (const auto& [name, run] :
             {std::pair{"BM_Cascade", &BM_Cascade}, std::pair{"BM_CascadeFloor", &BM_CascadeFloor},
              std::pair{"BM_StationChange", &BM_StationChange},
              std::pair{"BM_StationChangeFloor", &BM_StationChangeFloor},
              std::pair{"BM_ShowExactRow", &BM_ShowExactRow},
              std::pair{"BM_ShowExactRowFloor", &BM_ShowExactRowFloor}})
            benchmark::RegisterBenchmark((name + size).c_str(), run, rows)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
