/*
 * Runs SQL text through ODBC and moves values both ways: parameters go from Param values into
 * m_params, and rows come back into column structs whose addresses the driver holds. A statement
 * with values passes through Prepare, a Bind for each value and SQLExecute; one without goes
 * straight to SQLExecDirect. m_prepared follows the state of the handle along that path and
 * decides in the destructor whether the handle returns to the pool. The steps that run or fetch
 * ask ok() first, so a statement without a handle answers false instead of calling the driver.
 */
#include "db/statement.h"

#include <algorithm>
#include <cstring>

#include "db/connection.h"
#include "db/diagnostics.h"
#include "db/statement_hook.h"
#include "db/statement_pool.h"

namespace veskarin {

namespace {

// ODBC takes the text through a non-const pointer, so callers pass a string they own. That string
// also supplies the ending zero SQL_NTS relies on, which a string_view need not have.
SQLCHAR* Sql(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }

// Wider than SQL_SUCCEEDED: SQL_NO_DATA passes here too.
bool Succeeded(SQLRETURN rc) { return rc != SQL_ERROR && rc != SQL_INVALID_HANDLE; }

// The whole value of an unbound text column of the current row, piece by piece: each piece
// but the last fills the buffer but for its ending zero and says so with
// SQL_SUCCESS_WITH_INFO.
bool ReadWholeText(SQLHSTMT stmt, SQLUSMALLINT number, TextColumn& column) {
    std::string value;
    std::vector<char> piece(65536);
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, number, SQL_C_CHAR, piece.data(),
                                        static_cast<SQLLEN>(piece.size()), &indicator);
        // Each call continues where the last one stopped, so SQL_NO_DATA means nothing is left and
        // the value gathered so far is whole.
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return false;
        // NULL and an empty text both leave a buffer of one zero; only the indicator tells them
        // apart.
        if (indicator == SQL_NULL_DATA) {
            column.indicator = SQL_NULL_DATA;
            column.buffer.assign(1, 0);
            return true;
        }
        // The indicator gives the length left before this call, and a piece holds 65535 bytes and
        // a zero. A text of 100000 bytes answers 100000, so 65535 are taken and the loop goes on;
        // the next call answers 34465 and ends it. A remainder of exactly 65536 does not fit
        // beside the zero, hence >=.
        const bool more = indicator == SQL_NO_TOTAL || indicator >= SQLLEN(piece.size());
        // A driver that converts characters may leave a cut piece shorter than the buffer.
        value.append(piece.data(), more ? strnlen(piece.data(), piece.size() - 1)
                                        : static_cast<std::size_t>(indicator));
        if (!more) break;
    }
    column.indicator = static_cast<SQLLEN>(value.size());
    column.buffer.assign(value.begin(), value.end());
    // str() reads at most one character less than the buffer, so without this zero it would lose
    // the last one.
    column.buffer.push_back(0);
    return true;
}

}  // namespace

// Only this constructor sets m_pool; a statement made from a bare SQLHDBC neither takes from a
// pool nor gives to one.
Statement::Statement(const DbConnection& db) : Statement(db.Dbc()) { m_pool = db.m_statementPool; }

Statement::Statement(SQLHDBC dbc) {
    if (dbc != SQL_NULL_HDBC) m_stmt.allocate(dbc);
}

Statement::~Statement() {
    if (!m_stmt) return;
    // m_sql is the key a later Prepare looks up, so it must be the text the handle holds prepared.
    // Give closes the cursor itself, which is why this path skips SQLCloseCursor.
    if (m_pool && m_prepared) {
        m_pool->Give(m_sql, std::move(m_stmt));
        return;
    }
    SQLCloseCursor(m_stmt.get());
}

namespace {

// The hook is built on first use, so setting it does not depend on the order in which static
// objects of different files are initialised.
StatementHook& Hook() {
    static StatementHook hook;
    return hook;
}

}  // namespace

void SetStatementHook(StatementHook hook) { Hook() = std::move(hook); }

void RunStatementHook(HookPoint point, std::string_view sql) {
    if (Hook()) Hook()(point, sql);
}

bool Statement::ExecDirect(std::string_view sql) {
    if (!ok()) return false;
    // A direct execution replaces whatever the handle had prepared. With the flag left up, the
    // destructor would file the handle under a text it does not hold prepared.
    m_prepared = false;
    m_sql.assign(sql);
    RunStatementHook(HookPoint::Before, m_sql);
    const SQLRETURN rc = m_lastResult = SQLExecDirect(m_stmt.get(), Sql(m_sql), SQL_NTS);
    RunStatementHook(HookPoint::After, m_sql);
    return Succeeded(rc);
}

bool Statement::Prepare(std::string_view sql) {
    if (!ok()) return false;
    // A kept handle serves a statement that has bound nothing to its own handle yet.
    const bool fresh = !m_prepared && m_params.empty() && m_textColumns.empty() &&
                       m_doubleColumns.empty() && m_shortColumns.empty() &&
                       m_timestampColumns.empty();
    if (m_pool && fresh) {
        // On a miss the statement's own handle is prepared below and reaches the pool through the
        // destructor, so the pool fills as texts are first used.
        if (OdbcHandle<SQL_HANDLE_STMT> kept = m_pool->Take(sql)) {
            m_stmt = std::move(kept);
            m_sql.assign(sql);
            return m_prepared = true;
        }
    }
    m_sql.assign(sql);
    m_prepared = Succeeded(SQLPrepare(m_stmt.get(), Sql(m_sql), SQL_NTS));
    return m_prepared;
}

bool Statement::Execute() {
    if (!ok()) return false;
    RunStatementHook(HookPoint::Before, m_sql);
    const SQLRETURN rc = m_lastResult = SQLExecute(m_stmt.get());
    RunStatementHook(HookPoint::After, m_sql);
    // Only Prepare raises the flag again, so after one failure the handle stays out of the pool
    // even if a later execution succeeds.
    if (!Succeeded(rc)) m_prepared = false;
    // A searched UPDATE or DELETE that touches no row answers SQL_NO_DATA: not a failure.
    return Succeeded(rc);
}

bool Statement::Execute(std::initializer_list<Param> values) {
    return Execute(std::span<const Param>(values.begin(), values.size()));
}

bool Statement::Execute(std::span<const Param> values) {
    if (!ok()) return false;
    // The vector only grows. Growing may move the buffers, but then the loop below binds every
    // older parameter again, so no earlier address is used.
    if (m_params.size() < values.size()) m_params.resize(values.size());
    SQLUSMALLINT number = 1;
    for (const Param& value : values) {
        if (!Bind(number++, value)) {
            // SQLExecute is not reached, so the result is set by hand; otherwise
            // ExecutedWithInfo() would still answer for the previous execution.
            m_lastResult = SQL_ERROR;
            m_prepared = false;  // a handle whose bind failed is not kept
            return false;
        }
    }
    return Execute();
}

bool Statement::Run(std::string_view sql, std::initializer_list<Param> values) {
    return Run(sql, std::span<const Param>(values.begin(), values.size()));
}

bool Statement::Run(std::string_view sql, std::span<const Param> values) {
    // This path bypasses the pool, since ExecDirect neither takes a handle nor leaves one marked
    // prepared.
    if (values.empty()) return ExecDirect(sql);
    return Prepare(sql) && Execute(values);
}

Param Code(std::string_view code) { return Param(Param::Kind::Code, std::string(code)); }

Param UnitName(std::string_view name) { return Param(Param::Kind::UnitName, std::string(name)); }

Param FileName(std::string_view name) { return Param(Param::Kind::FileName, std::string(name)); }

Param ResponseText(std::string text) { return Param(Param::Kind::ResponseText, std::move(text)); }

Param Double(double value) {
    Param p(Param::Kind::Double);
    p.d = value;
    return p;
}

Param Short(SQLSMALLINT value) {
    Param p(Param::Kind::Short);
    p.s = value;
    return p;
}

Param Timestamp(const SQL_TIMESTAMP_STRUCT& value, TimestampCType cType) {
    Param p(Param::Kind::Timestamp);
    p.ts = value;
    p.cType = cType;
    return p;
}

namespace {

bool BindInput(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT cType, SQLSMALLINT sqlType,
               SQLULEN columnSize, SQLPOINTER value, SQLLEN bufferLength, SQLLEN* indicator) {
    return Succeeded(SQLBindParameter(stmt, number, SQL_PARAM_INPUT, cType, sqlType, columnSize, 0,
                                      value, bufferLength, indicator));
}

}  // namespace

// One place of bufferSize is kept for the ending zero, so bufferSize must be at least 1. A Code of
// "ABCDEFGHIJ" with size 8 is stored as "ABCDEFG". Assigning may move the string's storage, which
// is one reason each execution binds again.
bool Statement::BindText(ParamBuffer& p, SQLUSMALLINT number, std::string_view value,
                         std::size_t bufferSize, SQLSMALLINT sqlType, SQLULEN columnSize,
                         bool lengthIsTextLength) {
    // The value is cut to what the program's buffer of that kind holds.
    const std::size_t n = std::min(value.size(), bufferSize - 1);
    p.text.assign(value.data(), n);
    p.indicator = SQL_NTS;
    const SQLLEN bufferLength = lengthIsTextLength ? static_cast<SQLLEN>(n) : 0;
    return BindInput(m_stmt.get(), number, SQL_C_CHAR, sqlType, columnSize, p.text.data(),
                     bufferLength, &p.indicator);
}

bool Statement::Bind(SQLUSMALLINT number, const Param& value) {
    // The caller must have sized m_params to at least `number`, as Execute(values) does; there is
    // no check here.
    ParamBuffer& p = m_params[number - 1];
    p.indicator = 0;
    switch (value.kind) {
    case Param::Kind::Code:
        return BindText(p, number, value.text, kCodeSize, SQL_VARCHAR, 8, false);
    case Param::Kind::UnitName:
        return BindText(p, number, value.text, kNameSize, SQL_VARCHAR, 50, false);
    case Param::Kind::FileName:
        return BindText(p, number, value.text, kNameSize, SQL_VARCHAR, 64, false);
    case Param::Kind::ResponseText:
        // A whole text is read where it is: the values outlive the execution they are bound
        // for (the binding is made again before every other one).
        if (value.text.size() < kResponseTextSize) {
            // A text of 131071 bytes still leaves room for the zero and is bound in place; one of
            // 131072 goes to BindText, which keeps its first 131071.
            p.indicator = SQL_NTS;
            return BindInput(m_stmt.get(), number, SQL_C_CHAR, SQL_LONGVARCHAR, kResponseTextSize,
                             const_cast<char*>(value.text.c_str()),
                             static_cast<SQLLEN>(value.text.size()), &p.indicator);
        }
        return BindText(p, number, value.text, kResponseTextSize, SQL_LONGVARCHAR,
                        kResponseTextSize, true);
    case Param::Kind::Double:
        p.d = value.d;
        return BindInput(m_stmt.get(), number, SQL_C_DOUBLE, SQL_DOUBLE, 0, &p.d, 0, &p.indicator);
    case Param::Kind::Short:
        p.s = value.s;
        return BindInput(m_stmt.get(), number, SQL_C_SSHORT, SQL_INTEGER, 0, &p.s, 0, &p.indicator);
    case Param::Kind::Timestamp:
        p.ts = value.ts;
        // 19 is the length of "yyyy-mm-dd hh:mm:ss", a timestamp without fractions of a second.
        // The null indicator pointer tells the driver that the value is not NULL.
        return BindInput(
            m_stmt.get(), number,
            value.cType == TimestampCType::Older ? SQL_C_TIMESTAMP : SQL_C_TYPE_TIMESTAMP,
            SQL_TYPE_TIMESTAMP, 19, &p.ts, 0, nullptr);
    }
    return false;
}

TextColumn& Statement::BindTextColumn(SQLUSMALLINT number, std::size_t size) {
    // Adding to the end of a deque leaves its elements in place, so the returned reference and the
    // addresses given to the driver survive further columns.
    TextColumn& c = m_textColumns.emplace_back();
    c.buffer.assign(size, 0);
    if (ok())
        SQLBindCol(m_stmt.get(), number, SQL_C_CHAR, c.buffer.data(),
                   static_cast<SQLLEN>(c.buffer.size()), &c.indicator);
    return c;
}

TextColumn& Statement::LongTextColumn(SQLUSMALLINT number) {
    TextColumn& c = m_textColumns.emplace_back();
    c.buffer.assign(1, 0);
    const auto at = std::find_if(m_longTextColumns.begin(), m_longTextColumns.end(),
                                 [number](const auto& long_) { return long_.first > number; });
    // Nothing is bound here; Fetch walks this list. Columns asked for as 5, 3, 4 are kept as 3, 4,
    // 5, because many drivers let SQLGetData move only forward through a row.
    m_longTextColumns.insert(at, {number, &c});
    return c;
}

DoubleColumn& Statement::BindDoubleColumn(SQLUSMALLINT number) {
    DoubleColumn& c = m_doubleColumns.emplace_back();
    // The length may be 0 because the driver knows the size of a fixed-size C type.
    if (ok()) SQLBindCol(m_stmt.get(), number, SQL_C_DOUBLE, &c.value, 0, &c.indicator);
    return c;
}

ShortColumn& Statement::BindShortColumn(SQLUSMALLINT number) {
    ShortColumn& c = m_shortColumns.emplace_back();
    if (ok()) SQLBindCol(m_stmt.get(), number, SQL_C_SSHORT, &c.value, 0, &c.indicator);
    return c;
}

TimestampColumn& Statement::BindTimestampColumn(SQLUSMALLINT number) {
    TimestampColumn& c = m_timestampColumns.emplace_back();
    if (ok())
        SQLBindCol(m_stmt.get(), number, SQL_C_TYPE_TIMESTAMP, &c.value, sizeof c.value,
                   &c.indicator);
    return c;
}

bool Statement::Fetch() {
    if (!ok()) return false;
    const SQLRETURN rc = SQLFetch(m_stmt.get());
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return false;
    // SQLFetch has filled the bound columns by now. Long ones must be read before the next
    // SQLFetch, as SQLGetData serves the current row only.
    for (auto& [number, column] : m_longTextColumns)
        if (!ReadWholeText(m_stmt.get(), number, *column)) return false;
    return true;
}

long Statement::RowCount() const {
    SQLLEN n = 0;
    // Drivers answer -1 for an unknown count, which becomes 0 here.
    if (!ok() || SQLRowCount(m_stmt.get(), &n) == SQL_ERROR || n < 0) return 0;
    return static_cast<long>(n);
}

void Statement::CloseCursor() {
    // The prepared text and the bindings outlast the cursor, so Execute may follow with the next
    // values.
    if (ok()) SQLCloseCursor(m_stmt.get());
}

// The records belong to the handle and the next ODBC call on it replaces them, so ask right after
// the failure.
std::string Statement::Diagnostic() const { return DiagnosticText(SQL_HANDLE_STMT, m_stmt.get()); }

DiagnosticRecord Statement::Failure() const {
    return FirstDiagnostic(SQL_HANDLE_STMT, m_stmt.get());
}

bool ExecuteOnce(const DbConnection& db, std::string_view sql, std::string* error) {
    Statement stmt(db);
    if (!stmt.ok()) {
        // No statement handle exists to ask, so the record is read from the connection.
        if (error) *error = DiagnosticText(SQL_HANDLE_DBC, db.Dbc());
        return false;
    }
    if (stmt.ExecDirect(sql)) return true;
    if (error) *error = stmt.Diagnostic();
    return false;
}

// False means the query ran and gave no row; true means either a fetched row or a query that
// failed.
bool CalibrationRowExists(const DbConnection& db, std::string_view network,
                          std::string_view station, std::string_view channel,
                          std::string_view location, const SQL_TIMESTAMP_STRUCT& start) {
    Statement stmt(db);
    // A statement that fails cannot tell: the row is not reported as missing.
    return !stmt.Run(
               "SELECT STARTDATE FROM CALIBRATION WHERE NETWORK=? AND STA=? AND CHAN=? "
               "AND LOCATION=? AND STARTDATE=?;",
               {Code(network), Code(station), Code(channel), Code(location), Timestamp(start)}) ||
           stmt.Fetch();
}

}  // namespace veskarin
