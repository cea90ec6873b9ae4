#include "db/transaction.h"

#include <sqlext.h>

#include "db/connection.h"
#include "db/diagnostics.h"

namespace veskarin {

namespace {

SQLRETURN SetAutocommit(SQLHDBC dbc, SQLULEN mode) {
    return SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode),
                             SQL_IS_UINTEGER);
}

}  // namespace

Transaction::Transaction(const DbConnection& db) : m_dbc(db.m_hDbc) {
    m_started = m_dbc != SQL_NULL_HDBC && SetAutocommit(m_dbc, SQL_AUTOCOMMIT_OFF) != SQL_ERROR;
}

Transaction::~Transaction() {
    if (!m_started) return;
    if (!m_ended) SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    SetAutocommit(m_dbc, SQL_AUTOCOMMIT_ON);
}

bool Transaction::Commit(std::string* error) {
    if (!m_started || m_ended) return false;
    m_ended = true;
    if (SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT) != SQL_ERROR) return true;
    if (error) *error = DiagnosticText(SQL_HANDLE_DBC, m_dbc);
    SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    return false;
}

void Transaction::Rollback() {
    if (!m_started || m_ended) return;
    m_ended = true;
    SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
}

}  // namespace veskarin
