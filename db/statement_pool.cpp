#include "db/statement_pool.h"

#include <sqlext.h>

#include "db/connection.h"

namespace veskarin {

StatementPool::StatementPool(DbConnection& db) : m_db(db) {
    if (m_db.m_statementPool) return;
    m_db.m_statementPool = this;
    m_installed = true;
}

StatementPool::~StatementPool() {
    Clear();
    if (m_installed) m_db.m_statementPool = nullptr;
}

OdbcHandle<SQL_HANDLE_STMT> StatementPool::Take(std::string_view sql) {
    const auto it = m_kept.find(sql);
    if (it == m_kept.end()) return {};
    OdbcHandle<SQL_HANDLE_STMT> handle = std::move(it->second);
    m_kept.erase(it);
    return handle;
}

void StatementPool::Give(std::string_view sql, OdbcHandle<SQL_HANDLE_STMT> handle) {
    SQLHSTMT h = handle.get();
    if (SQLFreeStmt(h, SQL_CLOSE) == SQL_ERROR || SQLFreeStmt(h, SQL_UNBIND) == SQL_ERROR ||
        SQLFreeStmt(h, SQL_RESET_PARAMS) == SQL_ERROR)
        return;  // freed on the way out
    // One handle a text: the next statement of it takes that one, and a handle given while
    // one is kept is freed, so a run never gathers handles.
    m_kept.try_emplace(std::string(sql), std::move(handle));
}

void StatementPool::Clear() { m_kept.clear(); }

}  // namespace veskarin
