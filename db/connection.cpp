#include "db/connection.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "db/diagnostics.h"
#include "db/handle.h"
#include "db/statement.h"
#include "db/statement_pool.h"
#include "formats/translate.h"

namespace veskarin {

void CopySetting(char (&buffer)[kSettingSize], std::string_view value) {
    const std::size_t n = std::min(value.size(), kSettingSize - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = 0;
}

SQLRETURN OpenOdbcConnection(const char* dsn, const char* user, const char* password,
                             SQLHENV& env, SQLHDBC& dbc) {
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) == SQL_ERROR) {
        env = SQL_NULL_HENV;
        return SQL_ERROR;
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                  SQL_IS_INTEGER);
    if (SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc) == SQL_ERROR) {
        dbc = SQL_NULL_HDBC;
        return SQL_ERROR;
    }
    auto text = [](const char* s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s)); };
    return SQLConnect(dbc, text(dsn), SQL_NTS, text(user),
                      static_cast<SQLSMALLINT>(std::strlen(user)), text(password),
                      static_cast<SQLSMALLINT>(std::strlen(password)));
}

void CloseOdbcConnection(SQLHENV& env, SQLHDBC& dbc) {
    if (dbc != SQL_NULL_HDBC) {
        // May fail harmlessly on a handle that never connected.
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        dbc = SQL_NULL_HDBC;
    }
    if (env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        env = SQL_NULL_HENV;
    }
}

std::string DiagnosticOf(const DbConnection& db) {
    return DiagnosticText(SQL_HANDLE_DBC, db.m_hDbc);
}

DiagnosticRecord FailureOf(const DbConnection& db) {
    return FirstDiagnostic(SQL_HANDLE_DBC, db.m_hDbc);
}

bool DbConnection::Connect() {
    const SQLRETURN rc =
        OpenOdbcConnection(m_szDSN, m_szUser, m_szPassword.c_str(), m_hEnv, m_hDbc);
    if (rc != SQL_ERROR) {
        DetectKind();
        SpeakUnicode();
        return true;
    }
    if (m_hDbc == SQL_NULL_HDBC) return false;  // a handle could not be allocated: no message
    const std::string text = Tr("При попытке подключения к базе данных произошла ошибка:") +
                             "\r\n" + DiagnosticText(SQL_HANDLE_DBC, m_hDbc);
    m_boxes->MessageBox(text,
                        m_bNoSettingsFile ? Tr("Ошибка при подключении к базе данных")
                        : m_bLocalSettingsFile
                            ? Tr("Ошибка при подключении к базе данных (файл Veskarin.ini)")
                            : Tr("Ошибка при подключении к базе данных (файл KVQ.ini)"),
                        MB_ICONEXCLAMATION);
    return false;
}

void DbConnection::Disconnect() {
    // Kept statements belong to the handle about to be freed.
    if (m_statementPool) m_statementPool->Clear();
    CloseOdbcConnection(m_hEnv, m_hDbc);
}

void DbConnection::Adopt(SQLHENV env, SQLHDBC dbc) {
    Disconnect();
    m_hEnv = env;
    m_hDbc = dbc;
    if (IsOpen()) {
        DetectKind();
        SpeakUnicode();
    }
}

bool ConnectionDead(SQLHDBC dbc) {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return dbc != SQL_NULL_HDBC &&
           SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr) != SQL_ERROR &&
           dead == SQL_CD_TRUE;
}

bool DbConnection::ConnectionLost() const {
    return ClassifyFailure(m_lastFailure, m_nDbmsKind) == FailureKind::ConnectionLost ||
           ConnectionDead(m_hDbc);
}

void DbConnection::SpeakUnicode() {
    // The program's texts are UTF-8; a MySQL server otherwise takes the connection's bytes in
    // its own default character set (often latin1) and refuses or garbles Cyrillic.
    if (m_nDbmsKind == DBMS_MYSQL) ExecuteOnce(*this, "SET NAMES utf8mb4;");
}

bool DbConnection::DetectKind() {
    if (!IsOpen()) return false;
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetInfo(m_hDbc, SQL_DBMS_NAME, name, sizeof name, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return false;
    name[sizeof name - 1] = 0;
    return DbmsKindFromName(reinterpret_cast<const char*>(name), m_nDbmsKind);
}

void DbConnection::SetSettings(std::string_view dsn, std::string_view user,
                               std::string_view password) {
    CopySetting(m_szDSN, dsn);
    CopySetting(m_szUser, user);
    m_szPassword.assign(password);
}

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
    return CatalogListsRow(m_hDbc, [&](SQLHSTMT s) {
        return SQLTables(s, nullptr, 0, nullptr, 0, Name(table), SQL_NTS, nullptr, 0);
    });
}

bool DbConnection::ColumnExists(const char* table, const char* column) const {
    return CatalogListsRow(m_hDbc, [&](SQLHSTMT s) {
        return SQLColumns(s, nullptr, 0, nullptr, 0, Name(table), SQL_NTS, Name(column),
                          SQL_NTS);
    });
}

}  // namespace veskarin
