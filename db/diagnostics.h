#pragma once
// The driver's own words for a failure: the first diagnostic record, its SQLSTATE and native
// code kept beside the message, so a failure can be told apart (a deadlock is tried again, a
// lock that was not granted in time is reported as a busy database, a lost connection is
// opened anew) while the operator still reads the driver's text.

#include <sql.h>

#include <string>

#include "db/dialect.h"

namespace veskarin {

struct DiagnosticRecord {
    std::string state;      // SQLSTATE, five characters; empty when the driver has none
    SQLINTEGER native = 0;  // the server's own error number
    std::string text;       // the message, at most 1023 characters
};

// Diagnostic record 1 of `handle` (of type `handleType`); empty when the driver has none.
DiagnosticRecord FirstDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle);

// Message text of diagnostic record 1 of `handle`, at most 1023 characters; empty when the
// driver has none.
std::string DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle);

enum class FailureKind {
    Other,
    Conflict,        // a deadlock or serialisation failure: the unit of work may be run again
    Busy,            // a lock was not granted within the wait the connection allows
    ConnectionLost,  // the server went away or the link broke
};

// What a failure is, by its SQLSTATE and, where the server uses no distinct state, its
// native code.
FailureKind ClassifyFailure(const DiagnosticRecord& record, DbmsKind kind);

}  // namespace veskarin
