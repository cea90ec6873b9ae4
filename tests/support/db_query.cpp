#include "tests/support/db_query.h"

#include <sql.h>
#include <sqlext.h>

#include "db/statement.h"

namespace veskarin::test {

bool QueryLong(const DbConnection& db, std::string_view sql, long& value) {
    Statement stmt(db);
    if (!stmt.ok()) return false;
    SQLINTEGER result = 0;
    SQLLEN indicator = 0;
    SQLBindCol(stmt.handle(), 1, SQL_C_SLONG, &result, 0, &indicator);
    if (!stmt.ExecDirect(sql) || !stmt.Fetch() || indicator == SQL_NULL_DATA) return false;
    value = result;
    return true;
}

}  // namespace veskarin::test
