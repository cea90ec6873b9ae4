#pragma once
// Prepared statements kept for one run of many like writes (the companion storing the blocks
// of a file).  While a pool is installed on a connection, a Statement that prepares a text the
// pool holds takes that prepared handle instead of preparing anew, and gives its handle back
// when it ends instead of freeing it.  A server then parses each text once per run, and a
// driver that prepares on the server (psqlODBC) sends no DEALLOCATE after every statement.
// Outside a pool every statement is allocated and freed for its one operation as before.
//
// A handle goes back only when nothing of it failed; its cursor is closed and its parameters
// and columns unbound first, so the next statement binds its own buffers.  The pool frees
// what it holds when it ends and when the connection is closed.  Every statement made while
// a pool is installed ends before the pool does (they are the locals of the run's calls).

#include <sql.h>

#include <map>
#include <string>
#include <string_view>

#include "db/handle.h"

namespace veskarin {

class DbConnection;

class StatementPool {
public:
    // Installs the pool on `db` for its lifetime; a pool already installed stays in charge.
    explicit StatementPool(DbConnection& db);
    StatementPool(const StatementPool&) = delete;
    StatementPool& operator=(const StatementPool&) = delete;
    ~StatementPool();

    // A handle prepared with exactly `sql` on this connection, or an empty one.
    OdbcHandle<SQL_HANDLE_STMT> Take(std::string_view sql);
    // Keeps `handle`, prepared with `sql`, for the next statement of that text.
    void Give(std::string_view sql, OdbcHandle<SQL_HANDLE_STMT> handle);
    // Frees every kept handle (before the connection they belong to is closed).
    void Clear();

private:
    DbConnection& m_db;
    bool m_installed = false;
    std::map<std::string, OdbcHandle<SQL_HANDLE_STMT>, std::less<>> m_kept;
};

}  // namespace veskarin
