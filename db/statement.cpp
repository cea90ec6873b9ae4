#include "db/statement.h"

#include <algorithm>
#include <cstring>

#include "db/connection.h"
#include "db/diagnostics.h"
#include "db/statement_hook.h"
#include "db/statement_pool.h"

namespace veskarin {

namespace {

SQLCHAR* Sql(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }

bool Succeeded(SQLRETURN rc) { return rc != SQL_ERROR && rc != SQL_INVALID_HANDLE; }

}  // namespace

Statement::Statement(const DbConnection& db) : Statement(db.m_hDbc) {
    m_pool = db.m_statementPool;
}

Statement::Statement(SQLHDBC dbc) {
    if (dbc != SQL_NULL_HDBC) m_stmt.allocate(dbc);
}

Statement::~Statement() {
    if (!m_stmt) return;
    if (m_pool && m_prepared) {
        m_pool->Give(m_sql, std::move(m_stmt));
        return;
    }
    SQLCloseCursor(m_stmt.get());
}

namespace {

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
    if (!Succeeded(rc)) m_prepared = false;
    // A searched UPDATE or DELETE that touches no row answers SQL_NO_DATA: not a failure.
    return Succeeded(rc);
}

bool Statement::ExecuteWithCodes(std::string_view sql, std::span<const std::string> codes) {
    if (codes.empty()) return ExecDirect(sql);
    if (!Prepare(sql)) return false;
    SQLUSMALLINT n = 1;
    for (const std::string& code : codes) BindCode(n++, code);
    return Execute();
}

Statement::Param& Statement::ParamSlot(SQLUSMALLINT number) { return m_params[number]; }

bool Statement::BindTextParam(SQLUSMALLINT number, std::string_view value,
                              std::size_t bufferSize, SQLSMALLINT sqlType, SQLULEN columnSize,
                              bool lengthIsTextLength) {
    if (!ok()) return false;
    Param& p = ParamSlot(number);
    // The value is cut to what the program's buffer of that kind holds.
    const std::size_t n = std::min(value.size(), bufferSize - 1);
    p.text.assign(value.data(), value.data() + n);
    p.text.push_back(0);
    p.indicator = SQL_NTS;
    const SQLLEN bufferLength = lengthIsTextLength ? static_cast<SQLLEN>(n) : 0;
    return Succeeded(SQLBindParameter(m_stmt.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR,
                                      sqlType, columnSize, 0, p.text.data(), bufferLength,
                                      &p.indicator));
}

bool Statement::BindCode(SQLUSMALLINT number, std::string_view code) {
    return BindTextParam(number, code, kCodeSize, SQL_VARCHAR, 8, false);
}

bool Statement::BindUnitName(SQLUSMALLINT number, std::string_view name) {
    return BindTextParam(number, name, kNameSize, SQL_VARCHAR, 50, false);
}

bool Statement::BindFileName(SQLUSMALLINT number, std::string_view name) {
    return BindTextParam(number, name, kNameSize, SQL_VARCHAR, 64, false);
}

bool Statement::BindResponseText(SQLUSMALLINT number, std::string_view text) {
    return BindTextParam(number, text, kResponseTextSize, SQL_LONGVARCHAR, kResponseTextSize,
                         true);
}

bool Statement::BindDouble(SQLUSMALLINT number, double value) {
    if (!ok()) return false;
    Param& p = ParamSlot(number);
    p.d = value;
    p.indicator = 0;
    return Succeeded(SQLBindParameter(m_stmt.get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE,
                                      SQL_DOUBLE, 0, 0, &p.d, 0, &p.indicator));
}

bool Statement::BindShort(SQLUSMALLINT number, SQLSMALLINT value) {
    if (!ok()) return false;
    Param& p = ParamSlot(number);
    p.s = value;
    p.indicator = 0;
    return Succeeded(SQLBindParameter(m_stmt.get(), number, SQL_PARAM_INPUT, SQL_C_SSHORT,
                                      SQL_INTEGER, 0, 0, &p.s, 0, &p.indicator));
}

bool Statement::BindTimestamp(SQLUSMALLINT number, const SQL_TIMESTAMP_STRUCT& value,
                              TimestampCType cType) {
    if (!ok()) return false;
    Param& p = ParamSlot(number);
    p.ts = value;
    const SQLSMALLINT c = cType == TimestampCType::Older ? SQL_C_TIMESTAMP : SQL_C_TYPE_TIMESTAMP;
    return Succeeded(SQLBindParameter(m_stmt.get(), number, SQL_PARAM_INPUT, c,
                                      SQL_TYPE_TIMESTAMP, 19, 0, &p.ts, 0, nullptr));
}

TextColumn& Statement::BindTextColumn(SQLUSMALLINT number, std::size_t size) {
    TextColumn& c = m_textColumns.emplace_back();
    c.buffer.assign(size, 0);
    if (ok())
        SQLBindCol(m_stmt.get(), number, SQL_C_CHAR, c.buffer.data(),
                   static_cast<SQLLEN>(c.buffer.size()), &c.indicator);
    return c;
}

DoubleColumn& Statement::BindDoubleColumn(SQLUSMALLINT number) {
    DoubleColumn& c = m_doubleColumns.emplace_back();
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
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

long Statement::RowCount() const {
    SQLLEN n = 0;
    if (!ok() || SQLRowCount(m_stmt.get(), &n) == SQL_ERROR || n < 0) return 0;
    return static_cast<long>(n);
}

void Statement::CloseCursor() {
    if (ok()) SQLCloseCursor(m_stmt.get());
}

std::string Statement::Diagnostic() const {
    return DiagnosticText(SQL_HANDLE_STMT, m_stmt.get());
}

DiagnosticRecord Statement::Failure() const {
    return FirstDiagnostic(SQL_HANDLE_STMT, m_stmt.get());
}

bool ExecuteOnce(const DbConnection& db, std::string_view sql, std::string* error) {
    Statement stmt(db);
    if (!stmt.ok()) {
        if (error) *error = DiagnosticText(SQL_HANDLE_DBC, db.m_hDbc);
        return false;
    }
    if (stmt.ExecDirect(sql)) return true;
    if (error) *error = stmt.Diagnostic();
    return false;
}

bool QueryLong(const DbConnection& db, std::string_view sql, long& value) {
    Statement stmt(db);
    if (!stmt.ok()) return false;
    SQLINTEGER result = 0;
    SQLLEN indicator = 0;
    SQLBindCol(stmt.handle(), 1, SQL_C_SLONG, &result, 0, &indicator);
    if (!stmt.ExecDirect(sql) || !stmt.Fetch() || indicator == SQL_NULL_DATA) return false;
    value = result;
    return true;
}

bool CalibrationRowExists(const DbConnection& db, std::string_view network,
                          std::string_view station, std::string_view channel,
                          std::string_view location, const SQL_TIMESTAMP_STRUCT& start) {
    Statement stmt(db);
    if (!stmt.Prepare("SELECT STARTDATE FROM CALIBRATION WHERE NETWORK=? AND STA=? AND CHAN=? "
                      "AND LOCATION=? AND STARTDATE=?;"))
        return true;  // cannot tell: not reported as missing
    stmt.BindCode(1, network);
    stmt.BindCode(2, station);
    stmt.BindCode(3, channel);
    stmt.BindCode(4, location);
    stmt.BindTimestamp(5, start);
    return !stmt.Execute() || stmt.Fetch();
}

}  // namespace veskarin
