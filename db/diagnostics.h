#pragma once
// The driver's own words for a failure: the first diagnostic record, its SQLSTATE and native
// code kept beside the message, so a failure can be told apart (a deadlock is tried again, a
// lock that was not granted in time is reported as a busy database, a lost connection is
// opened anew) while the operator still reads the driver's text.

#include <sql.h>

#include <string>
#include <utility>

#include "db/dialect.h"

namespace veskarin {

struct DiagnosticRecord {
    std::string state;      // SQLSTATE, five characters; empty when the driver has none
    SQLINTEGER native = 0;  // the server's own error number
    std::string text;       // the message, at most 1023 characters
};

// A failure of the database layer as a value, with no box of its own: the driver's record of
// it (SQLSTATE, native code, message) and what the failed step was for, in the words the
// operator's message leads with.  The caller shows it as a box or prints it as a line.
class DbError {
public:
    DbError() = default;
    DbError(DiagnosticRecord record, std::string purpose)
        : m_record(std::move(record)), m_purpose(std::move(purpose)) {}

    // SQLSTATE, five characters; empty when the driver gave none.
    const std::string& state() const { return m_record.state; }
    // The server's own error number.
    SQLINTEGER native() const { return m_record.native; }
    // The driver's message.
    const std::string& message() const { return m_record.text; }
    // What the step was for ("При попытке подключения к базе данных произошла ошибка:").
    const std::string& purpose() const { return m_purpose; }
    const DiagnosticRecord& record() const { return m_record; }

    // What the operator reads: the purpose, a line break and the driver's message (the
    // message alone when there is no purpose).
    std::string OperatorText() const {
        return m_purpose.empty() ? m_record.text : m_purpose + "\r\n" + m_record.text;
    }

private:
    DiagnosticRecord m_record;
    std::string m_purpose;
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
    Constraint,      // a constraint of the table refused the row (here: a key already held)
};

// What a failure is, by its SQLSTATE and, where the server uses no distinct state, its
// native code as the dialect lists them.
FailureKind ClassifyFailure(const DiagnosticRecord& record, const Dialect& dialect);
inline FailureKind ClassifyFailure(const DiagnosticRecord& record, DbmsKind kind) {
    return ClassifyFailure(record, DialectOf(kind));
}

}  // namespace veskarin
