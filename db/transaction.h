#pragma once
// A unit of work: autocommit is switched off when it starts; Commit ends it, and leaving the
// scope without a commit rolls it back.  Autocommit is switched back on on every way out, and
// the next unit is a unit again even when the system rolled this one back by itself.

#include <sql.h>

#include "db/diagnostics.h"

namespace veskarin {

class DbConnection;

class Transaction {
public:
    explicit Transaction(const DbConnection& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // False when autocommit could not be switched off: nothing runs under this unit.
    bool started() const { return m_started; }
    // SQLEndTran(SQL_COMMIT); on failure the unit is rolled back and `failure` holds the
    // driver's diagnostic.
    bool Commit(DiagnosticRecord* failure = nullptr);
    void Rollback();

private:
    // SQLEndTran(SQL_ROLLBACK), agreeing with the driver again where the system had ended the
    // unit already (the dialect's reopenEndedUnit).
    void EndByRollback();

    SQLHDBC m_dbc;
    const char* m_reopenEndedUnit;
    bool m_started = false;
    bool m_ended = false;
};

}  // namespace veskarin
