#include "db/transaction.h"

#include <sqlext.h>

#include "db/connection.h"
#include "db/diagnostics.h"
#include "db/handle.h"
#include "db/statement_hook.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

SQLRETURN SetAutocommit(SQLHDBC dbc, SQLULEN mode) {
    return SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode),
                             SQL_IS_UINTEGER);
}

}  // namespace

Transaction::Transaction(const DbConnection& db)
    : m_dbc(db.Dbc()), m_reopenEndedUnit(db.Dialect().reopenEndedUnit) {
    m_started = m_dbc != SQL_NULL_HDBC && SetAutocommit(m_dbc, SQL_AUTOCOMMIT_OFF) != SQL_ERROR;
}

Transaction::~Transaction() {
    if (!m_started) return;
    if (!m_ended) EndByRollback();
    SetAutocommit(m_dbc, SQL_AUTOCOMMIT_ON);
}

void Transaction::EndByRollback() {
    if (SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK) != SQL_ERROR || !m_reopenEndedUnit) return;
    // The system has no unit left to roll back, while the driver keeps its own open: it would
    // begin no unit for the next statements, and each would be committed as it ran.  A unit
    // begun here, which the driver does not see, gives its rollback something to end.
    bool reopened = false;
    {
        OdbcHandle<SQL_HANDLE_STMT> begin;
        reopened = begin.allocate(m_dbc) &&
                   SQL_SUCCEEDED(SQLExecDirect(
                       begin.get(),
                       reinterpret_cast<SQLCHAR*>(const_cast<char*>(m_reopenEndedUnit)), SQL_NTS));
    }
    if (reopened) SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
}

bool Transaction::Commit(DiagnosticRecord* failure) {
    if (!m_started || m_ended) return false;
    m_ended = true;
    RunStatementHook(HookPoint::Before, "COMMIT");
    // A driver may answer a commit on a connection its server has already closed with
    // success, although nothing can have been committed; the connection then reports itself
    // dead.
    if (SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT) != SQL_ERROR && !ConnectionDead(m_dbc))
        return true;
    if (failure) {
        *failure = FirstDiagnostic(SQL_HANDLE_DBC, m_dbc);
        if (failure->text.empty()) {
            failure->state = "08S01";
            failure->text = Tr("Соединение с базой данных разорвано");
        }
    }
    EndByRollback();
    return false;
}

void Transaction::Rollback() {
    if (!m_started || m_ended) return;
    m_ended = true;
    EndByRollback();
}

}  // namespace veskarin
