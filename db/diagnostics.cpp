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
    auto listed = [](auto codes, auto code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    if (listed(dialect.conflictStates, state)) return FailureKind::Conflict;
    if (listed(dialect.busyStates, state)) return FailureKind::Busy;
    if (!dialect.lostStateClass.empty() && state.starts_with(dialect.lostStateClass))
        return FailureKind::ConnectionLost;
    if (listed(dialect.conflictCodes, record.native)) return FailureKind::Conflict;
    if (listed(dialect.busyCodes, record.native)) return FailureKind::Busy;
    if (listed(dialect.lostCodes, record.native)) return FailureKind::ConnectionLost;
    if (state.starts_with("23") || listed(dialect.constraintCodes, record.native))
        return FailureKind::Constraint;
    return FailureKind::Other;
}

}  // namespace veskarin
