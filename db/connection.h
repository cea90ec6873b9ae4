#pragma once
// The program's one database connection: the environment and connection handles with the
// settings they were opened with.  The main window owns it; every other object borrows it.

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

#include "db/diagnostics.h"
#include "db/dialect.h"
#include "platform/message_box.h"

namespace veskarin {

// Size of the data source and user texts of a connection's settings; a value is cut to 63
// characters.  The password is kept whole.
inline constexpr std::size_t kSettingSize = 64;

// Copies `value` into a settings buffer, cut to what the buffer holds.
void CopySetting(char (&buffer)[kSettingSize], std::string_view value);

// Allocates an environment (ODBC 3) and a connection handle into `env` and `dbc` and connects
// to `dsn` as `user`.  Returns the result of SQLConnect, or SQL_ERROR when a handle cannot be
// allocated.  Whatever was allocated stays in `env` and `dbc` for the caller to release.
SQLRETURN OpenOdbcConnection(const char* dsn, const char* user, const char* password,
                             SQLHENV& env, SQLHDBC& dbc);

// Closes and frees what `env` and `dbc` hold and sets both to null.
void CloseOdbcConnection(SQLHENV& env, SQLHDBC& dbc);

// The driver says the connection's server has gone (SQL_ATTR_CONNECTION_DEAD).
bool ConnectionDead(SQLHDBC dbc);

class DbConnection;
class StatementPool;

// The driver's message on the connection handle (after a failed allocation or transaction).
std::string DiagnosticOf(const DbConnection& db);
// The same with its SQLSTATE and native code.
DiagnosticRecord FailureOf(const DbConnection& db);

// How long a write waits for a lock another session holds before it gives up, by default.
inline constexpr int kDefaultLockWaitSeconds = 10;

class DbConnection {
public:
    explicit DbConnection(MessageBoxes& boxes) : m_boxes(&boxes) {}
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;
    ~DbConnection() { Disconnect(); }

    // Opens the connection with m_szDSN, m_szUser and m_szPassword.  A refusal by the driver
    // is reported in a box; on false the caller calls Disconnect.
    bool Connect();
    // Closes and releases both handles; a second call does nothing.
    void Disconnect();
    // Takes over handles connected elsewhere (the connection dialog's), after Disconnect.
    void Adopt(SQLHENV env, SQLHDBC dbc);
    bool IsOpen() const { return m_hDbc != SQL_NULL_HDBC; }
    // Reads SQL_DBMS_NAME and sets m_nDbmsKind; false when the name is not recognised.  Runs
    // after every connection, so the dialect of every statement is the server's.
    bool DetectKind();
    // Sets the connection's character set to UTF-8 where the server needs telling.
    void SpeakUnicode();
    // The last write failed because the connection was lost, or the driver says it is.
    bool ConnectionLost() const;

    // True when the catalog lists a table (of any type) by that name.  The names are passed
    // to the catalog as the driver's search patterns, unchanged.
    bool TableExists(const char* table) const;
    // True when the catalog lists that column of that table.
    bool ColumnExists(const char* table, const char* column) const;

    void SetSettings(std::string_view dsn, std::string_view user, std::string_view password);

    MessageBoxes& Boxes() const { return *m_boxes; }
    void SetMessageBoxes(MessageBoxes& boxes) { m_boxes = &boxes; }

    SQLHENV m_hEnv = SQL_NULL_HENV;
    SQLHDBC m_hDbc = SQL_NULL_HDBC;
    char m_szDSN[kSettingSize] = {};
    char m_szUser[kSettingSize] = {};
    std::string m_szPassword;  // never cut: a server may take passwords of any length
    DbmsKind m_nDbmsKind = DBMS_MSSQL;
    bool m_bLocalSettingsFile = false;
    // The settings came from no file at all (the companion's command line).
    bool m_bNoSettingsFile = false;
    // The failure that ended the last locked write; tells a lost connection from others.
    DiagnosticRecord m_lastFailure;
    // The longest a write waits for a lock held by another session, in seconds.
    int m_nLockWaitSeconds = kDefaultLockWaitSeconds;
    // The prepared statements kept for a run of like writes, while one is installed.
    StatementPool* m_statementPool = nullptr;

private:
    MessageBoxes* m_boxes;
};

}  // namespace veskarin
