#include "db/diagnostics.h"

#include <algorithm>
#include <span>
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

FailureKind ClassifyFailure(const DiagnosticRecord& record, const Dialect& dialect) {
    const std::string_view state = record.state;
    // 40001 serialisation failure (MariaDB's deadlock too), 40P01 PostgreSQL's deadlock
    if (state == "40001" || state == "40P01") return FailureKind::Conflict;
    // 55P03 lock not available: PostgreSQL's lock_timeout
    if (state == "55P03") return FailureKind::Busy;
    if (state.starts_with("08")) return FailureKind::ConnectionLost;
    auto listed = [&](std::span<const SQLINTEGER> codes) {
        return std::find(codes.begin(), codes.end(), record.native) != codes.end();
    };
    if (listed(dialect.conflictCodes)) return FailureKind::Conflict;
    if (listed(dialect.busyCodes)) return FailureKind::Busy;
    if (listed(dialect.lostCodes)) return FailureKind::ConnectionLost;
    return FailureKind::Other;
}

}  // namespace veskarin
