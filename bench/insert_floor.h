#pragma once
// The floors of the store benchmarks: the rows a store left behind in CALIBRATION, read back
// and inserted again straight through ODBC with the C types the store binds (codes and texts
// as SQL_C_CHAR, times as SQL_C_TYPE_TIMESTAMP, numbers as SQL_C_DOUBLE and SQL_C_SSHORT).
// Three ways, each reported: prepared one-row INSERTs in one transaction (one statement for
// each of the store's shapes: with or without an end, SAC or FAP), INSERTs of up to 100 rows
// of all columns each in one transaction, and the one-row INSERTs each committed on its own
// (autocommit, what a store would cost that commits every row).

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veskarin::bench {

inline constexpr std::size_t kFloorTextSize = 131072;  // the store's LONGVARCHAR buffer
inline constexpr int kFloorColumns = 13;
inline constexpr int kFloorRowsPerInsert = 100;

struct FloorRow {
    char network[8] = {}, location[8] = {}, station[8] = {}, channel[8] = {};
    SQL_TIMESTAMP_STRUCT start{}, end{}, loaded{};
    double sens = 0, freq = 0;
    SQLSMALLINT idSens = 0, idFreq = 0;
    std::string sac, fap;
    // Indicators: SQL_NTS or a text's length, or SQL_NULL_DATA.
    SQLLEN codeInd[4] = {SQL_NTS, SQL_NTS, SQL_NTS, SQL_NTS};
    SQLLEN startInd = 0, endInd = 0, sensInd = 0, idSensInd = 0, freqInd = 0, idFreqInd = 0;
    SQLLEN sacInd = 0, fapInd = 0, loadedInd = 0;
};

enum class FloorKind { OneTransaction, MultiRow, Autocommit };

namespace floor_detail {

inline std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    SQLCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
        return "no diagnostic";
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(text);
}

// A long text column read whole (SQL_C_CHAR in pieces); its indicator SQL_NULL_DATA or the
// text's length.
inline void ReadText(SQLHSTMT h, SQLUSMALLINT column, std::string& text, SQLLEN& indicator) {
    text.clear();
    char buffer[8192];
    SQLLEN got = 0;
    SQLRETURN rc;
    while ((rc = SQLGetData(h, column, SQL_C_CHAR, buffer, sizeof buffer, &got)) != SQL_NO_DATA &&
           SQL_SUCCEEDED(rc)) {
        if (got == SQL_NULL_DATA) {
            indicator = SQL_NULL_DATA;
            return;
        }
        const std::size_t n = got == SQL_NO_TOTAL || got >= static_cast<SQLLEN>(sizeof buffer)
                                  ? sizeof buffer - 1
                                  : static_cast<std::size_t>(got);
        text.append(buffer, n);
        if (rc == SQL_SUCCESS) break;
    }
    indicator = static_cast<SQLLEN>(text.size());
}

template <class T>
void ReadFixed(SQLHSTMT h, SQLUSMALLINT column, SQLSMALLINT cType, T& value, SQLLEN& indicator) {
    SQLGetData(h, column, cType, &value, sizeof value, &indicator);
    if (indicator != SQL_NULL_DATA) indicator = 0;
}

// The shape of a one-row INSERT, as the store's: ENDDATE bound or written NULL, and the one
// text of the row (SAC, else FAP).  A multi-row INSERT binds all 13 columns of every row.
struct Shape {
    bool all = true;  // all 13 columns bound
    bool end = true, sac = true;
};

inline Shape ShapeOf(const FloorRow& r) { return {false, r.endInd != SQL_NULL_DATA, r.sacInd != SQL_NULL_DATA}; }

// Binds row `r`'s values of `shape` as parameters first, first + 1, ... of `h`.
inline bool BindRow(SQLHSTMT h, SQLUSMALLINT first, FloorRow& r, Shape shape) {
    char* codes[4] = {r.network, r.location, r.station, r.channel};
    bool ok = true;
    auto bind = [&](SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size, SQLPOINTER value,
                    SQLLEN length, SQLLEN* indicator) {
        ok = ok && SQL_SUCCEEDED(SQLBindParameter(h, first++, SQL_PARAM_INPUT, cType, sqlType,
                                                  size, 0, value, length, indicator));
    };
    auto text = [&](std::string& t, SQLLEN* indicator) {
        bind(SQL_C_CHAR, SQL_LONGVARCHAR, kFloorTextSize, t.data(), static_cast<SQLLEN>(t.size()),
             indicator);
    };
    for (int i = 0; i < 4; ++i) bind(SQL_C_CHAR, SQL_VARCHAR, 8, codes[i], 0, &r.codeInd[i]);
    bind(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, &r.start, 0, &r.startInd);
    if (shape.all || shape.end)
        bind(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, &r.end, 0, &r.endInd);
    bind(SQL_C_DOUBLE, SQL_DOUBLE, 0, &r.sens, 0, &r.sensInd);
    bind(SQL_C_SSHORT, SQL_INTEGER, 0, &r.idSens, 0, &r.idSensInd);
    bind(SQL_C_DOUBLE, SQL_DOUBLE, 0, &r.freq, 0, &r.freqInd);
    bind(SQL_C_SSHORT, SQL_INTEGER, 0, &r.idFreq, 0, &r.idFreqInd);
    if (shape.all || shape.sac) text(r.sac, &r.sacInd);
    if (shape.all || !shape.sac) text(r.fap, &r.fapInd);
    bind(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, &r.loaded, 0, &r.loadedInd);
    return ok;
}

// The INSERT of `rows` rows of all columns.
inline std::string InsertOf(int rows) {
    std::string sql =
        "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,ID_SENS,FREQ,"
        "ID_FREQ,SAC,FAP,LDDATE) VALUES";
    for (int i = 0; i < rows; ++i)
        sql += i ? ",(?,?,?,?,?,?,?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?,?,?,?,?,?,?)";
    return sql;
}

// The one-row INSERT of a shape.
inline std::string InsertOf(Shape shape) {
    return std::string("INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,"
                       "ID_SENS,FREQ,ID_FREQ,") +
           (shape.sac ? "SAC" : "FAP") + ",LDDATE) VALUES(?,?,?,?,?," +
           (shape.end ? "?" : "NULL") + ",?,?,?,?,?,?)";
}

struct Stmt {
    SQLHSTMT h = SQL_NULL_HSTMT;
    explicit Stmt(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h); }
    ~Stmt() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

}  // namespace floor_detail

// Every row of CALIBRATION, in key order.
inline std::vector<FloorRow> ReadStoredRows(SQLHDBC dbc) {
    using namespace floor_detail;
    std::vector<FloorRow> rows;
    Stmt s(dbc);
    if (!SQL_SUCCEEDED(SQLExecDirect(
            s.h,
            (SQLCHAR*)"SELECT NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,ID_SENS,FREQ,"
                      "ID_FREQ,SAC,FAP,LDDATE FROM CALIBRATION ORDER BY NETWORK,LOCATION,STA,"
                      "CHAN,STARTDATE",
            SQL_NTS)))
        return rows;
    while (SQL_SUCCEEDED(SQLFetch(s.h))) {
        FloorRow& r = rows.emplace_back();
        char* codes[4] = {r.network, r.location, r.station, r.channel};
        for (SQLUSMALLINT c = 0; c < 4; ++c) {
            SQLLEN got = 0;
            SQLGetData(s.h, c + 1, SQL_C_CHAR, codes[c], 8, &got);
        }
        ReadFixed(s.h, 5, SQL_C_TYPE_TIMESTAMP, r.start, r.startInd);
        ReadFixed(s.h, 6, SQL_C_TYPE_TIMESTAMP, r.end, r.endInd);
        ReadFixed(s.h, 7, SQL_C_DOUBLE, r.sens, r.sensInd);
        ReadFixed(s.h, 8, SQL_C_SSHORT, r.idSens, r.idSensInd);
        ReadFixed(s.h, 9, SQL_C_DOUBLE, r.freq, r.freqInd);
        ReadFixed(s.h, 10, SQL_C_SSHORT, r.idFreq, r.idFreqInd);
        ReadText(s.h, 11, r.sac, r.sacInd);
        ReadText(s.h, 12, r.fap, r.fapInd);
        ReadFixed(s.h, 13, SQL_C_TYPE_TIMESTAMP, r.loaded, r.loadedInd);
    }
    return rows;
}

// Inserts `rows` into CALIBRATION (emptied by the caller) the floor's way; false with the
// driver's message in `why` when a statement fails.
inline bool InsertFloorRows(SQLHDBC dbc, std::vector<FloorRow>& rows, FloorKind kind,
                            std::string& why) {
    using namespace floor_detail;
    const bool oneTransaction = kind != FloorKind::Autocommit;
    if (oneTransaction)
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0);
    bool ok = true;
    if (kind == FloorKind::MultiRow) {
        Stmt full(dbc);
        ok = SQL_SUCCEEDED(
            SQLPrepare(full.h, (SQLCHAR*)InsertOf(kFloorRowsPerInsert).c_str(), SQL_NTS));
        if (!ok) why = Diagnostic(SQL_HANDLE_STMT, full.h);
        // the last rows in an INSERT of their number
        std::optional<Stmt> rest;
        for (std::size_t at = 0; ok && at < rows.size(); at += kFloorRowsPerInsert) {
            const int n =
                static_cast<int>(std::min<std::size_t>(kFloorRowsPerInsert, rows.size() - at));
            SQLHSTMT h = full.h;
            if (n < kFloorRowsPerInsert) {
                h = rest.emplace(dbc).h;
                ok = SQL_SUCCEEDED(SQLPrepare(h, (SQLCHAR*)InsertOf(n).c_str(), SQL_NTS));
            }
            for (int i = 0; ok && i < n; ++i)
                ok = BindRow(h, static_cast<SQLUSMALLINT>(1 + i * kFloorColumns), rows[at + i],
                             Shape{});
            ok = ok && SQL_SUCCEEDED(SQLExecute(h));
            if (!ok) why = Diagnostic(SQL_HANDLE_STMT, h);
        }
    } else {
        // one prepared statement a shape, as the store keeps its statements
        std::map<std::pair<bool, bool>, Stmt> prepared;
        for (std::size_t at = 0; ok && at < rows.size(); ++at) {
            const Shape shape = ShapeOf(rows[at]);
            auto [it, added] = prepared.try_emplace({shape.end, shape.sac}, dbc);
            const SQLHSTMT h = it->second.h;
            if (added) ok = SQL_SUCCEEDED(SQLPrepare(h, (SQLCHAR*)InsertOf(shape).c_str(), SQL_NTS));
            ok = ok && BindRow(h, 1, rows[at], shape) && SQL_SUCCEEDED(SQLExecute(h));
            if (!ok) why = Diagnostic(SQL_HANDLE_STMT, h);
        }
    }
    if (oneTransaction) {
        SQLEndTran(SQL_HANDLE_DBC, dbc, ok ? SQL_COMMIT : SQL_ROLLBACK);
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0);
    }
    return ok;
}

inline const char* FloorName(FloorKind kind) {
    switch (kind) {
    case FloorKind::OneTransaction: return "FloorOneTransaction";
    case FloorKind::MultiRow: return "FloorMultiRow";
    case FloorKind::Autocommit: return "FloorAutocommit";
    }
    return "";
}

// The benchmark of a floor: `rows` inserted into an emptied CALIBRATION each iteration (the
// emptying not timed).
inline void RunFloor(benchmark::State& state, SQLHDBC dbc, std::vector<FloorRow>& rows,
                     FloorKind kind) {
    if (rows.empty()) {
        state.SkipWithError("the store left no rows to insert");
        return;
    }
    static std::string why;
    for (auto _ : state) {
        state.PauseTiming();
        {
            floor_detail::Stmt s(dbc);
            SQLExecDirect(s.h, (SQLCHAR*)"DELETE FROM CALIBRATION", SQL_NTS);
        }
        state.ResumeTiming();
        if (!InsertFloorRows(dbc, rows, kind, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

}  // namespace veskarin::bench
