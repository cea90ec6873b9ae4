#pragma once
// One statement on a connection, following the program's conventions: allocated for one
// operation and closed (SQLCloseCursor, SQLFreeHandle) on every path out of it; only
// SQL_ERROR counts as a failure; parameters and result columns bound by the binding rules
// below.  Parameter values are copied into buffers the statement owns, so a caller never
// keeps a pointer alive for the driver; a value bound again to the same number refills its
// buffer, which is how several rows are inserted with one prepared statement.  While a
// StatementPool is installed on the connection, a prepared text is taken from and given
// back to it instead (db/statement_pool.h).

#include <sql.h>
#include <sqlext.h>
#include <sqltypes.h>

#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/diagnostics.h"
#include "db/handle.h"
#include "formats/translate.h"

namespace veskarin {

class DbConnection;
class StatementPool;

// Text buffer sizes of the binding rules.
inline constexpr std::size_t kCodeSize = 8;          // network, location, station, channel
inline constexpr std::size_t kNameSize = 64;         // unit names, table and file names
inline constexpr std::size_t kTypeNameSize = 128;    // TYPE_NAME of SQLColumns
inline constexpr std::size_t kResponseTextSize = 131072;  // SAC and FAP texts

// A result column bound to a buffer the statement owns; valid after each successful Fetch.
struct TextColumn {
    std::vector<char> buffer;
    SQLLEN indicator = SQL_NULL_DATA;
    bool isNull() const { return indicator == SQL_NULL_DATA; }
    // The text, NULL read as empty.  At most one character less than the buffer is read: a
    // driver may fill the whole buffer of a cut value without ending it.
    std::string str() const {
        if (isNull() || buffer.empty()) return {};
        std::size_t n = 0;
        while (n + 1 < buffer.size() && buffer[n] != 0) ++n;
        return std::string(buffer.data(), n);
    }
};
struct DoubleColumn {
    double value = 0;
    SQLLEN indicator = SQL_NULL_DATA;
    bool isNull() const { return indicator == SQL_NULL_DATA; }
};
struct ShortColumn {
    SQLSMALLINT value = 0;
    SQLLEN indicator = SQL_NULL_DATA;
    bool isNull() const { return indicator == SQL_NULL_DATA; }
};
struct TimestampColumn {
    SQL_TIMESTAMP_STRUCT value{};
    SQLLEN indicator = SQL_NULL_DATA;
    bool isNull() const { return indicator == SQL_NULL_DATA; }
};

// The C type code a timestamp parameter is bound with: the ODBC 3 code, or the older one a
// few statements have always used.
enum class TimestampCType { Current, Older };

class Statement {
public:
    // Allocates a statement on the connection.  Without an open connection no call is made
    // and the statement is not ok().
    explicit Statement(const DbConnection& db);
    explicit Statement(SQLHDBC dbc);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
    ~Statement();

    bool ok() const { return static_cast<bool>(m_stmt); }
    SQLHSTMT handle() const { return m_stmt.get(); }

    // A statement without parameters.  False on SQL_ERROR (or when not ok()).
    bool ExecDirect(std::string_view sql);
    // A statement with parameters: prepared once, executed once per row.
    bool Prepare(std::string_view sql);
    bool Execute();

    // Runs `sql` directly without codes, or prepared with the codes bound in order as
    // parameters (VARCHAR(8)); the codes are bound only once the prepare succeeded, so a
    // failure keeps the driver's own message.
    bool ExecuteWithCodes(std::string_view sql, std::span<const std::string> codes);

    // Parameters (number from 1), bound as input with the types of the binding rules.
    bool BindCode(SQLUSMALLINT number, std::string_view code);          // VARCHAR(8)
    bool BindUnitName(SQLUSMALLINT number, std::string_view name);      // VARCHAR(50)
    bool BindFileName(SQLUSMALLINT number, std::string_view name);      // VARCHAR(64)
    bool BindResponseText(SQLUSMALLINT number, std::string_view text);  // LONGVARCHAR(131072)
    bool BindDouble(SQLUSMALLINT number, double value);                 // DOUBLE
    bool BindShort(SQLUSMALLINT number, SQLSMALLINT value);             // INTEGER from 16 bits
    bool BindTimestamp(SQLUSMALLINT number, const SQL_TIMESTAMP_STRUCT& value,
                       TimestampCType cType = TimestampCType::Current);  // TIMESTAMP(19)

    // Result columns (number from 1), bound before execution.
    TextColumn& BindTextColumn(SQLUSMALLINT number, std::size_t size);
    DoubleColumn& BindDoubleColumn(SQLUSMALLINT number);
    ShortColumn& BindShortColumn(SQLUSMALLINT number);
    TimestampColumn& BindTimestampColumn(SQLUSMALLINT number);

    // True while rows come (SQL_SUCCESS or SQL_SUCCESS_WITH_INFO); false at SQL_NO_DATA and at
    // any other result, which ends a fetch loop.
    bool Fetch();
    // Rows changed by the last UPDATE or DELETE (0 when the driver cannot tell).
    long RowCount() const;
    // SQLCloseCursor; its result is ignored.
    void CloseCursor();

    // The driver's message for the last failure of this statement.
    std::string Diagnostic() const;
    // The same failure with its SQLSTATE and native code.
    DiagnosticRecord Failure() const;
    // The last execution succeeded with a message of the driver (SQL_SUCCESS_WITH_INFO).
    bool ExecutedWithInfo() const { return m_lastResult == SQL_SUCCESS_WITH_INFO; }

private:
    struct Param {
        std::vector<char> text;
        double d = 0;
        SQLSMALLINT s = 0;
        SQL_TIMESTAMP_STRUCT ts{};
        SQLLEN indicator = 0;
    };
    Param& ParamSlot(SQLUSMALLINT number);
    bool BindTextParam(SQLUSMALLINT number, std::string_view value, std::size_t bufferSize,
                       SQLSMALLINT sqlType, SQLULEN columnSize, bool lengthIsTextLength);

    OdbcHandle<SQL_HANDLE_STMT> m_stmt;
    std::string m_sql;  // the text prepared or executed last
    StatementPool* m_pool = nullptr;  // the connection's, when one was installed
    bool m_prepared = false;  // the handle holds m_sql prepared and nothing of it failed
    SQLRETURN m_lastResult = SQL_SUCCESS;  // of the last execution
    std::map<SQLUSMALLINT, Param> m_params;  // node-based: buffers keep their addresses
    std::deque<TextColumn> m_textColumns;
    std::deque<DoubleColumn> m_doubleColumns;
    std::deque<ShortColumn> m_shortColumns;
    std::deque<TimestampColumn> m_timestampColumns;
};

// Runs one statement without parameters on a statement of its own.  On failure `error`
// (when given) receives the driver's message.
bool ExecuteOnce(const DbConnection& db, std::string_view sql, std::string* error = nullptr);

// Runs one SELECT COUNT(*)-like statement and reads its first column of the first row.
bool QueryLong(const DbConnection& db, std::string_view sql, long& value);

// The text of the system's own message for a command that found no row to change.
inline constexpr const char* kNoSuchRowText = TrNoop("Нет такой записи");

// Whether CALIBRATION holds the row of the four codes and start.  A server may count only
// the rows an UPDATE really changed, so a statement that reports none is followed by this
// question before the operator is told there is no such row.
bool CalibrationRowExists(const DbConnection& db, std::string_view network,
                          std::string_view station, std::string_view channel,
                          std::string_view location, const SQL_TIMESTAMP_STRUCT& start);

}  // namespace veskarin
