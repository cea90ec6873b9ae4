#pragma once
// The program's one database connection: the environment and connection handles with the
// settings they were opened with.  The main window owns it; every other object borrows it.

#include <sql.h>

#include <optional>
#include <string>
#include <string_view>

#include "db/diagnostics.h"
#include "db/dialect.h"
#include "db/handle.h"
#include "formats/notice.h"
#include "formats/translate.h"

namespace veskarin {

// Size of the data source and user texts of a connection's settings; a value is cut to 63
// characters.  The password is kept whole.
inline constexpr std::size_t kSettingSize = 64;

// Copies `value` into a settings buffer, cut to what the buffer holds.
void CopySetting(char (&buffer)[kSettingSize], std::string_view value);

// What a refused connection was for, as the operator's message leads with it.
inline constexpr const char* kConnectPurpose =
    TrNoop("При попытке подключения к базе данных произошла ошибка:");

// How an attempt to open ODBC handles ended.
enum class OpenResult {
    Opened,
    NoHandle,  // a handle could not be allocated: there is no message to show
    Refused,   // the ODBC version or the connection was refused; the diagnostic says why
};

// Allocates an environment handle into `env` and sets it to ODBC 3.  On failure no handle
// stays; when the version is refused, `diagnostic` (if given) gets the driver manager's record.
OpenResult AllocateOdbc3Environment(OdbcHandle<SQL_HANDLE_ENV>& env,
                                    DiagnosticRecord* diagnostic = nullptr);

// An environment and the connection handle under it, owned together and moved together (the
// connection dialog opens one and hands it to the main window's DbConnection).  Either both are
// null, or the connection handle is connected: an attempt that fails leaves nothing allocated.
// Closing disconnects before the connection handle is freed, and frees it before the
// environment.
class OdbcConnection {
public:
    OdbcConnection() noexcept = default;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;
    OdbcConnection(OdbcConnection&& o) noexcept = default;
    OdbcConnection& operator=(OdbcConnection&& o) noexcept;
    ~OdbcConnection() { Close(); }

    // Closes what is open, then allocates an environment (ODBC 3) and a connection handle and
    // connects to `dsn` as `user`, with the driver options the program needs on its server
    // (PostgreSQL, SQLite): once, by a connection string, when the source's driver tells the
    // server before connecting and the login has no password, otherwise by SQLConnect and
    // then again by a connection string where the server needs them.  Opened means connected
    // (any result of SQLConnect but SQL_ERROR).  On Refused `refusal` gets SQLConnect's first
    // diagnostic record, its purpose the connection's (kConnectPurpose).
    OpenResult Open(const char* dsn, const char* user, const std::string& password,
                    DbError& refusal);
    // SQLDisconnect and both handles freed; a second call does nothing.
    void Close() noexcept;

    bool IsOpen() const noexcept { return static_cast<bool>(m_dbc); }
    SQLHENV Env() const noexcept { return m_env.get(); }
    SQLHDBC Dbc() const noexcept { return m_dbc.get(); }

private:
    // The environment first: members are destroyed in reverse, the connection handle first.
    OdbcHandle<SQL_HANDLE_ENV> m_env;
    OdbcHandle<SQL_HANDLE_DBC> m_dbc;
};

// The kind of server the driver of data source `dsn` speaks to, known before connecting from
// the file name of the driver's library (the source's Driver, a path or the name of a driver
// of odbcinst.ini, whose library the driver manager loads as it does): PostgreSQL's and
// SQLite's drivers; false for any other driver and for a source the files do not name.
bool DriverServerKind(const char* dsn, DbmsKind& kind);

// The driver says the connection's server has gone (SQL_ATTR_CONNECTION_DEAD).
bool ConnectionDead(SQLHDBC dbc);

class DbConnection;
class StatementPool;

// The driver's message on the connection handle (after a failed allocation or transaction).
std::string DiagnosticOf(const DbConnection& db);
// The same with its SQLSTATE and native code.
DiagnosticRecord FailureOf(const DbConnection& db);

// How Connect ended: connected, or not, with the driver's refusal when it gave one (none when
// not even a handle could be allocated).  Kept, so that no refusal goes unshown.
struct [[nodiscard]] ConnectResult {
    bool connected = false;
    std::optional<DbError> refusal;

    explicit operator bool() const { return connected; }
};

// The operator's box for a refused connection: the driver's message under the lead of the
// error, the caption naming where the settings came from (the command line, Veskarin.ini or
// KVQ.ini).
Notice RefusalNotice(const DbConnection& db, const DbError& refusal);
// That box when `result` has a refusal; none otherwise.
Notices ConnectNotices(const DbConnection& db, const ConnectResult& result);

// How long a write waits for a lock another session holds before it gives up, by default.
inline constexpr int kDefaultLockWaitSeconds = 10;

class DbConnection {
public:
    DbConnection() = default;
    // The password wiped, as every other copy of it is once passed here.
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens the connection with m_szDSN, m_szUser and m_szPassword, closing the one open
    // before.  A refusal by the driver comes back as an error for the caller to show
    // (RefusalNotice); when not connected nothing stays open.
    ConnectResult Connect();
    // Closes and releases both handles; a second call does nothing.
    void Disconnect();
    // Takes over a connection opened elsewhere (the connection dialog's), closing the one open
    // before.
    void Adopt(OdbcConnection connection);
    bool IsOpen() const { return m_connection.IsOpen(); }
    // The environment and connection handles (once the members m_hEnv and m_hDbc); null while
    // no connection is open.  Borrowed: they stay this object's.
    SQLHENV Env() const { return m_connection.Env(); }
    SQLHDBC Dbc() const { return m_connection.Dbc(); }
    // Reads SQL_DBMS_NAME and sets m_nDbmsKind; false when the name is not recognised.  Runs
    // after every connection, so the dialect of every statement is the server's.
    bool DetectKind();
    // What the connection's server is spoken to in (the dialect of m_nDbmsKind).
    const veskarin::Dialect& Dialect() const { return DialectOf(m_nDbmsKind); }
    // One unit of work can hold the locks of several channels: the dialect's answer, or for a
    // named-lock server its version's, asked once a connection by DetectKind.
    bool LocksSeveralChannels() const { return m_locksSeveralChannels; }
    // Sets the connection's character set to UTF-8 where the server needs telling.
    void SpeakUnicode();
    // Bounds the session's lock waits by m_nLockWaitSeconds where the server keeps them for the
    // session; a locked write sets them again only when the wait changed since.
    void BoundLockWaits();
    // The last write failed because the connection was lost, or the driver says it is.
    bool ConnectionLost() const;

    // True when the catalog lists a table (of any type) by that name.  The names are passed
    // to the catalog as the driver's search patterns, unchanged.
    bool TableExists(const char* table) const;
    // True when the catalog lists that column of that table.
    bool ColumnExists(const char* table, const char* column) const;

    // The settings a later Connect uses; the password held before is wiped first.
    void SetSettings(std::string_view dsn, std::string_view user, std::string_view password);

    char m_szDSN[kSettingSize] = {};
    char m_szUser[kSettingSize] = {};
    // Never cut: a server may take passwords of any length.  Kept while the object lives, as a
    // lost connection is opened again with it; wiped when replaced and on destruction.
    std::string m_szPassword;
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
    // What the session holds until the connection is opened again, so a unit of work asks or
    // sets it once a connection: the lock wait it has set (0: none yet), and whether the
    // table's date columns keep a whole second as bound (none: not asked since the
    // connection was opened or the table was rebuilt).
    mutable int m_sessionLockWait = 0;
    mutable std::optional<bool> m_keepsWholeSeconds;

private:
    // Empties the statement pool, whose handles belong to the connection about to go, and
    // forgets what the session held.
    void DropKeptStatements();

    OdbcConnection m_connection;
    bool m_locksSeveralChannels = false;
};

}  // namespace veskarin
