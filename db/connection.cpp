#include "db/connection.h"

#include <odbcinst.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "db/diagnostics.h"
#include "db/handle.h"
#include "db/statement.h"
#include "db/statement_pool.h"
#include "formats/arguments.h"
#include "formats/translate.h"

namespace veskarin {

void CopySetting(char (&buffer)[kSettingSize], std::string_view value) {
    const std::size_t n = std::min(value.size(), kSettingSize - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = 0;
}

OpenResult AllocateOdbc3Environment(OdbcHandle<SQL_HANDLE_ENV>& env, DiagnosticRecord* diagnostic) {
    if (!env.allocate(SQL_NULL_HANDLE)) return OpenResult::NoHandle;
    if (SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                      SQL_IS_INTEGER) == SQL_ERROR) {
        if (diagnostic) *diagnostic = FirstDiagnostic(SQL_HANDLE_ENV, env.get());
        env.reset();
        return OpenResult::Refused;
    }
    return OpenResult::Opened;
}

OdbcConnection& OdbcConnection::operator=(OdbcConnection&& o) noexcept {
    if (this != &o) {
        // Not member by member: the environment must outlive its connection handle.
        Close();
        m_env = std::move(o.m_env);
        m_dbc = std::move(o.m_dbc);
    }
    return *this;
}

void OdbcConnection::Close() noexcept {
    // A connection handle is held only while connected, so the disconnect is always due.  A
    // unit still open is rolled back first: a driver refuses to disconnect inside one (SQLite's
    // "incomplete transaction"), and the session would stay with its locks until the process
    // ends.
    if (m_dbc) {
        SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), SQL_ROLLBACK);
        SQLDisconnect(m_dbc.get());
    }
    m_dbc.reset();
    m_env.reset();
}

namespace {

// The kind of the server `dbc` is connected to, from its SQL_DBMS_NAME; false when the name
// cannot be read or is not recognised.
bool ServerKind(SQLHDBC dbc, DbmsKind& kind) {
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return false;
    name[sizeof name - 1] = 0;
    return DbmsKindFromName(reinterpret_cast<const char*>(name), kind);
}

// The connection string that opens data source `dsn` with the driver options the program
// needs on a server of `kind`; empty when that server needs none or the names cannot be
// carried in a connection string.  The caller wipes it once used: it may hold the password.
//
// SQLite's ODBC driver waits for a busy database with a timeout of its own (the data source's
// Timeout, 100 s when it gives none): a statement that met a busy database is run again until
// that time has passed, whatever busy timeout the session has set, and a waiting write then
// takes a multiple of the connection's lock wait.  Opened with a timeout of 1 ms the driver
// runs such a statement once more only, and the session's busy timeout (LockWaitStatement)
// bounds the wait.
//
// PostgreSQL's driver by default rolls back only the failed statement of a unit of work, and
// for that sends a SAVEPOINT before every statement inside one: a round trip each.  Every unit
// of this program ends at its first failed statement, so the driver is told to leave errors
// to the server (Protocol=7.4-0), which then refuses the rest of the unit until it is rolled
// back; a statement whose failure a unit survives runs under a savepoint of its own (the
// dialect's failedStatementEndsUnit).  (Told to roll back the whole unit itself, the driver
// would run any later statement in a new unit.)
std::string DriverOptionsString(DbmsKind kind, std::string_view dsn, std::string_view user,
                                std::string_view password) {
    if (dsn.find_first_of(";{}") != std::string_view::npos) return {};
    std::string in;
    if (kind == DBMS_SQLITE) {
        in = "DSN=" + std::string(dsn) + ";Timeout=1";
    } else if (kind == DBMS_POSTGRESQL) {
        // The driver reads a password in braces, which may hold any character but the
        // closing brace, and a login only as it stands.
        if (user.find_first_of(";{}") != std::string_view::npos ||
            password.find('}') != std::string_view::npos)
            return {};
        // Room for the whole string first, so that no shorter copy of the password is left
        // behind by a growing buffer.
        in.reserve(dsn.size() + user.size() + password.size() + 64);
        in.append("DSN=").append(dsn);
        // An empty login or password is left to the data source, as SQLConnect leaves it.
        if (!user.empty()) in.append(";UID=").append(user);
        if (!password.empty()) in.append(";PWD={").append(password).append("}");
        in.append(";Protocol=7.4-0");
    }
    return in;
}

// Opens `dbc` by the connection string `in`, then wipes it; true when connected.
bool DriverConnect(SQLHDBC dbc, std::string& in) {
    const SQLRETURN opened =
        SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, nullptr,
                         0, nullptr, SQL_DRIVER_NOPROMPT);
    WipeSecret(in);
    return SQL_SUCCEEDED(opened);
}

// Until the connection's own wait is set, the default one.
void WaitForLocksByDefault(SQLHDBC dbc, DbmsKind kind) {
    if (const std::string wait = LockWaitStatement(DialectOf(kind), kDefaultLockWaitSeconds);
        !wait.empty()) {
        Statement stmt(dbc);
        if (stmt.ok()) stmt.ExecDirect(wait);
    }
}

// One entry of an ODBC settings file (odbc.ini: the user's, then the system's; odbcinst.ini),
// empty when it has none.
std::string OdbcSetting(const char* section, const char* key, const char* file) {
    char value[1024] = {};
    if (SQLGetPrivateProfileString(section, key, "", value, sizeof value, file) <= 0) return {};
    value[sizeof value - 1] = 0;
    return value;
}

// A connection opened again through a connection string naming the data source, with the
// driver's options the program needs on its server (DriverOptionsString); `dbc` is left as
// it was when that server needs none, the names cannot be carried in a connection string, or
// it does not open so.  For the drivers DriverServerKind does not know.
void ReopenWithDriverOptions(OdbcHandle<SQL_HANDLE_ENV>& env, OdbcHandle<SQL_HANDLE_DBC>& dbc,
                             std::string_view dsn, std::string_view user,
                             std::string_view password) {
    DbmsKind kind{};
    if (!ServerKind(dbc.get(), kind)) return;
    std::string in = DriverOptionsString(kind, dsn, user, password);
    if (in.empty()) return;
    OdbcHandle<SQL_HANDLE_DBC> reopened;
    if (!reopened.allocate(env.get())) {
        WipeSecret(in);
        return;
    }
    if (!DriverConnect(reopened.get(), in)) return;
    WaitForLocksByDefault(reopened.get(), kind);
    SQLDisconnect(dbc.get());
    dbc = std::move(reopened);
}

// How the connect by the connection string with the driver's options went.
enum class OptionsConnect {
    NotTried,   // the driver is not known to need them, or the names cannot be carried
    Connected,
    Refused,    // the connection string did not connect: `dbc` holds the driver's words
    OtherKind,  // it connected to another server than the driver was taken for: closed again
};

// Connects `dbc` once, by the connection string with the driver's options, when the driver
// of `dsn` is known to need them and the login has no password: a connection string leaves
// more copies of a password with the driver manager and the driver, while they connect, than
// SQLConnect does, so a password goes by SQLConnect.
OptionsConnect ConnectWithDriverOptions(SQLHDBC dbc, const char* dsn, const char* user,
                                        const std::string& password) {
    if (!password.empty()) return OptionsConnect::NotTried;
    DbmsKind expected{};
    if (!DriverServerKind(dsn, expected)) return OptionsConnect::NotTried;
    std::string in = DriverOptionsString(expected, dsn, user, password);
    if (in.empty()) return OptionsConnect::NotTried;
    if (!DriverConnect(dbc, in)) return OptionsConnect::Refused;
    if (DbmsKind kind{}; !ServerKind(dbc, kind) || kind != expected) {
        SQLDisconnect(dbc);
        return OptionsConnect::OtherKind;
    }
    WaitForLocksByDefault(dbc, expected);
    return OptionsConnect::Connected;
}

// A refusal that took this long came from a server that answers slowly or not at all (the
// wait of its connect timeout): it is told as it came rather than waited for a second time.
// A refused login comes back in a fraction of it.
constexpr std::chrono::milliseconds kSlowRefusal{1000};

}  // namespace

bool DriverServerKind(const char* dsn, DbmsKind& kind) {
    if (!*dsn) return false;
    std::string library = OdbcSetting(dsn, "Driver", "odbc.ini");
    if (library.empty()) return false;
    if (library.find('/') == std::string::npos) {
        std::string path = OdbcSetting(library.c_str(), "Driver64", "odbcinst.ini");
        if (path.empty()) path = OdbcSetting(library.c_str(), "Driver", "odbcinst.ini");
        library = std::move(path);
    }
    const std::string_view file = std::string_view(library).substr(library.rfind('/') + 1);
    if (file.starts_with("psqlodbc")) {
        kind = DBMS_POSTGRESQL;
    } else if (file.starts_with("libsqlite3odbc")) {
        kind = DBMS_SQLITE;
    } else {
        return false;
    }
    return true;
}


OpenResult OdbcConnection::Open(const char* dsn, const char* user,
                                const std::string& password, DbError& refusal) {
    Close();
    refusal = {};
    DiagnosticRecord diagnostic;
    // Built in locals and moved in only once connected, so every failure frees what it
    // allocated, the connection handle before the environment.
    OdbcHandle<SQL_HANDLE_ENV> env;
    if (const OpenResult r = AllocateOdbc3Environment(env, &diagnostic); r != OpenResult::Opened) {
        if (r == OpenResult::Refused) refusal = DbError(std::move(diagnostic), Tr(kConnectPurpose));
        return r;
    }
    OdbcHandle<SQL_HANDLE_DBC> dbc;
    if (!dbc.allocate(env.get())) return OpenResult::NoHandle;
    const auto began = std::chrono::steady_clock::now();
    const OptionsConnect once = ConnectWithDriverOptions(dbc.get(), dsn, user, password);
    if (once == OptionsConnect::Refused &&
        std::chrono::steady_clock::now() - began >= kSlowRefusal) {
        refusal = DbError(FirstDiagnostic(SQL_HANDLE_DBC, dbc.get()), Tr(kConnectPurpose));
        return OpenResult::Refused;
    }
    if (once != OptionsConnect::Connected) {
        // SQLConnect, whose refusal the operator reads in the driver manager's words as ever;
        // a fresh handle, so that nothing of the attempt above stays with the connection.
        if (!dbc.allocate(env.get())) return OpenResult::NoHandle;
        auto text = [](const char* s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s)); };
        if (SQLConnect(dbc.get(), text(dsn), SQL_NTS, text(user),
                       static_cast<SQLSMALLINT>(std::strlen(user)), text(password.c_str()),
                       static_cast<SQLSMALLINT>(std::strlen(password.c_str()))) == SQL_ERROR) {
            refusal = DbError(FirstDiagnostic(SQL_HANDLE_DBC, dbc.get()), Tr(kConnectPurpose));
            return OpenResult::Refused;
        }
        ReopenWithDriverOptions(env, dbc, dsn, user, password);
    }
    m_env = std::move(env);
    m_dbc = std::move(dbc);
    return OpenResult::Opened;
}

std::string DiagnosticOf(const DbConnection& db) {
    return DiagnosticText(SQL_HANDLE_DBC, db.Dbc());
}

DiagnosticRecord FailureOf(const DbConnection& db) {
    return FirstDiagnostic(SQL_HANDLE_DBC, db.Dbc());
}

ConnectResult DbConnection::Connect() {
    DropKeptStatements();
    DbError refusal;
    switch (m_connection.Open(m_szDSN, m_szUser, m_szPassword, refusal)) {
    case OpenResult::Opened:
        DetectKind();
        SpeakUnicode();
        BoundLockWaits();
        return {true, std::nullopt};
    case OpenResult::NoHandle: return {};
    case OpenResult::Refused: break;
    }
    return {false, std::move(refusal)};
}

Notice RefusalNotice(const DbConnection& db, const DbError& refusal) {
    return {refusal.OperatorText(),
            db.m_bNoSettingsFile ? Tr("Ошибка при подключении к базе данных")
            : db.m_bLocalSettingsFile
                ? Tr("Ошибка при подключении к базе данных (файл Veskarin.ini)")
                : Tr("Ошибка при подключении к базе данных (файл KVQ.ini)"),
            NoticeKind::Warning};
}

Notices ConnectNotices(const DbConnection& db, const ConnectResult& result) {
    if (!result.refusal) return {};
    return {RefusalNotice(db, *result.refusal)};
}

void DbConnection::Disconnect() {
    DropKeptStatements();
    m_connection.Close();
}

void DbConnection::DropKeptStatements() {
    // Kept statements belong to the handle about to be freed.
    if (m_statementPool) m_statementPool->Clear();
    m_sessionLockWait = 0;
    m_keepsWholeSeconds.reset();
}

void DbConnection::Adopt(OdbcConnection connection) {
    DropKeptStatements();
    m_connection = std::move(connection);
    if (IsOpen()) {
        DetectKind();
        SpeakUnicode();
        BoundLockWaits();
    }
}

bool ConnectionDead(SQLHDBC dbc) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return dbc != SQL_NULL_HDBC &&
           SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr) != SQL_ERROR &&
           dead == SQL_CD_TRUE;
}

bool DbConnection::ConnectionLost() const {
    return ClassifyFailure(m_lastFailure, Dialect()) == FailureKind::ConnectionLost ||
           ConnectionDead(Dbc());
}

void DbConnection::SpeakUnicode() {
    if (const char* sql = Dialect().unicodeStatement) ExecuteOnce(*this, sql);
}

void DbConnection::BoundLockWaits() {
    if (const std::string sql = LockWaitStatement(Dialect(), m_nLockWaitSeconds);
        !sql.empty() && ExecuteOnce(*this, sql))
        m_sessionLockWait = m_nLockWaitSeconds;
}

bool DbConnection::DetectKind() {
    if (!IsOpen()) return false;
    const bool known = ServerKind(Dbc(), m_nDbmsKind);
    m_locksSeveralChannels = Dialect().locksSeveralChannels;
    if (Dialect().locking == ChannelLocking::NamedLock) {
        SQLCHAR version[128] = {};
        SQLSMALLINT length = 0;
        m_locksSeveralChannels =
            SQL_SUCCEEDED(SQLGetInfo(Dbc(), SQL_DBMS_VER, version, sizeof version, &length)) &&
            (version[sizeof version - 1] = 0,
             ServerHoldsSeveralNamedLocks(reinterpret_cast<const char*>(version)));
    }
    return known;
}

void DbConnection::SetSettings(std::string_view dsn, std::string_view user,
                               std::string_view password) {
    CopySetting(m_szDSN, dsn);
    CopySetting(m_szUser, user);
    // The old password is wiped before the new one is copied in, unless the new one is a view
    // of it (then assign copies within the buffer).
    const std::less<const char*> before;
    const char* held = m_szPassword.data();
    const bool within = !before(password.data(), held) &&
                        before(password.data(), held + m_szPassword.capacity() + 1);
    if (!within) WipeSecret(m_szPassword);
    m_szPassword.assign(password);
}

DbConnection::~DbConnection() { WipeSecret(m_szPassword); }

namespace {

// One catalog search: true when it lists at least one row.
template <typename Search>
bool CatalogListsRow(SQLHDBC dbc, Search search) {
    if (dbc == SQL_NULL_HDBC) return false;
    OdbcHandle<SQL_HANDLE_STMT> stmt;
    if (!stmt.allocate(dbc)) return false;
    bool found = false;
    if (search(stmt.get()) != SQL_ERROR) found = SQLFetch(stmt.get()) != SQL_NO_DATA;
    SQLCloseCursor(stmt.get());
    return found;
}

SQLCHAR* Name(const char* s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s)); }

}  // namespace

bool DbConnection::TableExists(const char* table) const {
    return CatalogListsRow(Dbc(), [&](SQLHSTMT s) {
        return SQLTables(s, nullptr, 0, nullptr, 0, Name(table), SQL_NTS, nullptr, 0);
    });
}

bool DbConnection::ColumnExists(const char* table, const char* column) const {
    return CatalogListsRow(Dbc(), [&](SQLHSTMT s) {
        return SQLColumns(s, nullptr, 0, nullptr, 0, Name(table), SQL_NTS, Name(column), SQL_NTS);
    });
}

}  // namespace veskarin
