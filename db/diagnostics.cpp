#include "db/diagnostics.h"

#include <string_view>

namespace veskarin {

DiagnosticRecord FirstDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle) {
    DiagnosticRecord record;
    if (handle == SQL_NULL_HANDLE) return record;
    SQLCHAR state[6] = {};
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    // Only the first record is used; a longer text is cut to the buffer.
    const SQLRETURN rc = SQLGetDiagRec(handleType, handle, 1, state, &record.native, message,
                                       sizeof message, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return record;
    message[sizeof message - 1] = 0;
    record.state = reinterpret_cast<const char*>(state);
    record.text = reinterpret_cast<const char*>(message);
    return record;
}

std::string DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle) {
    return FirstDiagnostic(handleType, handle).text;
}

FailureKind ClassifyFailure(const DiagnosticRecord& record, DbmsKind kind) {
    const std::string_view state = record.state;
    // 40001 serialisation failure (MariaDB's deadlock too), 40P01 PostgreSQL's deadlock
    if (state == "40001" || state == "40P01") return FailureKind::Conflict;
    // 55P03 lock not available: PostgreSQL's lock_timeout
    if (state == "55P03") return FailureKind::Busy;
    if (state.starts_with("08")) return FailureKind::ConnectionLost;
    switch (kind) {
    case DBMS_MYSQL:
        if (record.native == 1213) return FailureKind::Conflict;  // deadlock found
        if (record.native == 1205) return FailureKind::Busy;      // lock wait timeout exceeded
        // server has gone away, lost connection, cannot connect
        if (record.native == 2006 || record.native == 2013 || record.native == 2002 ||
            record.native == 2003)
            return FailureKind::ConnectionLost;
        break;
    case DBMS_SQLITE:
        // SQLITE_BUSY, SQLITE_LOCKED: another connection kept the database past the wait
        if (record.native == 5 || record.native == 6) return FailureKind::Busy;
        break;
    default: break;
    }
    return FailureKind::Other;
}

}  // namespace veskarin
