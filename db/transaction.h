#pragma once
// A unit of work: autocommit is switched off when it starts; Commit ends it, and leaving the
// scope without a commit rolls it back.  Autocommit is switched back on on every way out.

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
    SQLHDBC m_dbc;
    bool m_started = false;
    bool m_ended = false;
};

}  // namespace veskarin
