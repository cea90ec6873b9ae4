#pragma once
// One statement on a connection, following the program's conventions: allocated for one
// operation and closed (SQLCloseCursor, SQLFreeHandle) on every path out of it; only
// SQL_ERROR counts as a failure; parameters and result columns bound by the binding rules
// below.
//
// A statement with parameters is run in one call with its values listed in order:
//
//     stmt.Run("DELETE FROM CALIBRATION WHERE STA=? AND STARTDATE=?;",
//              {Code(station), Timestamp(start)});
//
// Run prepares, binds the values only once the prepare succeeded, checks every bind and
// executes; whatever step fails, Failure() holds the driver's own record of it (message and
// SQLSTATE), never one a later step wrote over.  To run one text many times (rows of an
// insert) it is prepared once with Prepare and executed with Execute(values) per row: an
// execution binds its values anew and never prepares again.  Parameter values are copied
// into buffers the statement owns, so a caller never keeps a pointer alive for the driver.
// While a StatementPool is installed on the connection, a prepared text is taken from and
// given back to it instead of being prepared and freed (db/statement_pool.h).

#include <sql.h>
#include <sqlext.h>
#include <sqltypes.h>

#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/diagnostics.h"
#include "db/handle.h"
#include "formats/translate.h"

namespace veskarin {

class DbConnection;
class StatementPool;

// Text buffer sizes of the binding rules.
inline constexpr std::size_t kCodeSize = 8;               // network, location, station, channel
inline constexpr std::size_t kNameSize = 64;              // unit names, table and file names
inline constexpr std::size_t kTypeNameSize = 128;         // TYPE_NAME of SQLColumns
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

// One parameter value and the binding rule of its kind.  A value owns a copy of its text, so a
// list of values may be built up before the call that binds it.
struct Param {
    enum class Kind { Code, UnitName, FileName, ResponseText, Double, Short, Timestamp };
    explicit Param(Kind k, std::string t = {}) : kind(k), text(std::move(t)) {}
    Kind kind;
    std::string text;
    double d = 0;
    SQLSMALLINT s = 0;
    SQL_TIMESTAMP_STRUCT ts{};
    TimestampCType cType = TimestampCType::Current;
};

// The values of the binding rules; a text longer than its kind's buffer holds is cut to it.
Param Code(std::string_view code);      // VARCHAR(8)
Param UnitName(std::string_view name);  // VARCHAR(50)
Param FileName(std::string_view name);  // VARCHAR(64)
Param ResponseText(std::string text);   // LONGVARCHAR(131072)
Param Double(double value);             // DOUBLE
Param Short(SQLSMALLINT value);         // INTEGER from 16 bits
Param Timestamp(const SQL_TIMESTAMP_STRUCT& value,
                TimestampCType cType = TimestampCType::Current);  // TIMESTAMP(19)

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

    // Runs `sql` once: prepared, `values` bound in order as parameters 1, 2, ..., executed.
    // Nothing is bound after a failed prepare and nothing executed after a failed bind.
    // Without values the text is executed directly (ExecDirect).  False on the first step
    // that fails; Failure() and Diagnostic() then tell that step's failure.
    bool Run(std::string_view sql, std::initializer_list<Param> values);
    bool Run(std::string_view sql, std::span<const Param> values);

    // One text executed many times: Prepare once, then Execute with each row's values.  An
    // execution binds its values as parameters 1, 2, ... (each bind checked, nothing executed
    // after a failed one) and runs the prepared text without preparing it again.  A response
    // text is read where the value holds it, during that execution only: Execute() after it
    // is for parameters bound anew through handle().
    bool Prepare(std::string_view sql);
    bool Execute(std::initializer_list<Param> values);
    bool Execute(std::span<const Param> values);
    // Runs the prepared text with the parameters as they are bound (through handle(), say).
    bool Execute();

    // Result columns (number from 1), bound before execution.
    TextColumn& BindTextColumn(SQLUSMALLINT number, std::size_t size);
    // A text column read whole at each Fetch however long it is (SQLGetData in pieces), so a
    // stored text longer than any buffer is never cut.  Such columns come after every bound
    // column of the statement, as every driver lets SQLGetData read them.
    TextColumn& LongTextColumn(SQLUSMALLINT number);
    DoubleColumn& BindDoubleColumn(SQLUSMALLINT number);
    ShortColumn& BindShortColumn(SQLUSMALLINT number);
    TimestampColumn& BindTimestampColumn(SQLUSMALLINT number);

    // True while rows come (SQL_SUCCESS or SQL_SUCCESS_WITH_INFO) and their long text columns
    // were read; false at SQL_NO_DATA and at any other result, which ends a fetch loop.
    bool Fetch();
    // Rows changed by the last UPDATE or DELETE (0 when the driver cannot tell).
    long RowCount() const;
    // SQLCloseCursor; its result is ignored.
    void CloseCursor();

    // The driver's message for the last failure of this statement.
    std::string Diagnostic() const;
    // The same failure with its SQLSTATE and native code.
    DiagnosticRecord Failure() const;
    // The same failure as the layer's error, with what the statement was for.
    DbError Error(std::string purpose = {}) const { return DbError(Failure(), std::move(purpose)); }
    // The last execution succeeded with a message of the driver (SQL_SUCCESS_WITH_INFO).
    bool ExecutedWithInfo() const { return m_lastResult == SQL_SUCCESS_WITH_INFO; }

private:
    // A parameter's buffers, kept while the statement lives: the driver reads them at each
    // execution.
    struct ParamBuffer {
        std::string text;  // a code's text held in the string itself
        double d = 0;
        SQLSMALLINT s = 0;
        SQL_TIMESTAMP_STRUCT ts{};
        SQLLEN indicator = 0;
    };
    // Binds parameter `number` (from 1) as input with the type of the value's rule.
    bool Bind(SQLUSMALLINT number, const Param& value);
    bool BindText(ParamBuffer& p, SQLUSMALLINT number, std::string_view value,
                  std::size_t bufferSize, SQLSMALLINT sqlType, SQLULEN columnSize,
                  bool lengthIsTextLength);

    OdbcHandle<SQL_HANDLE_STMT> m_stmt;
    std::string m_sql;                // the text prepared or executed last
    StatementPool* m_pool = nullptr;  // the connection's, when one was installed
    bool m_prepared = false;          // the handle holds m_sql prepared and nothing of it failed
    SQLRETURN m_lastResult = SQL_SUCCESS;          // of the last execution
    // Parameter n's at n - 1; sized before any of an execution's values is bound, so buffers
    // keep their addresses while the driver reads them.
    std::vector<ParamBuffer> m_params;
    std::deque<TextColumn> m_textColumns;
    std::vector<std::pair<SQLUSMALLINT, TextColumn*>> m_longTextColumns;  // in column order
    std::deque<DoubleColumn> m_doubleColumns;
    std::deque<ShortColumn> m_shortColumns;
    std::deque<TimestampColumn> m_timestampColumns;
};

// Runs one statement without parameters on a statement of its own.  On failure `error`
// (when given) receives the driver's message.
bool ExecuteOnce(const DbConnection& db, std::string_view sql, std::string* error = nullptr);

// The text of the system's own message for a command that found no row to change.
inline constexpr const char* kNoSuchRowText = TrNoop("Нет такой записи");

// Whether CALIBRATION holds the row of the four codes and start.  A server may count only
// the rows an UPDATE really changed, so a statement that reports none is followed by this
// question before the operator is told there is no such row.
bool CalibrationRowExists(const DbConnection& db, std::string_view network,
                          std::string_view station, std::string_view channel,
                          std::string_view location, const SQL_TIMESTAMP_STRUCT& start);

}  // namespace veskarin
