#include "db/channel_lock.h"

#include <string>

#include "db/statement.h"
#include "db/transaction.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

// The state this program gives a named lock that was not granted in time (GET_LOCK answers
// 0 instead of failing); it is classified as a busy database like the servers' own.
constexpr const char* kLockNotGrantedState = "55P03";

bool Fail(const Statement& stmt, DiagnosticRecord& failure) {
    failure = stmt.Failure();
    return false;
}

bool RunSql(const DbConnection& db, const std::string& sql, DiagnosticRecord& failure) {
    Statement stmt(db);
    if (!stmt.ok()) {
        failure = FailureOf(db);
        return false;
    }
    return stmt.ExecDirect(sql) || Fail(stmt, failure);
}

// Runs `sql` with the four codes as its parameters.
bool RunWithChannel(Statement& stmt, const char* sql, const ChannelKey& channel,
                    DiagnosticRecord& failure) {
    return stmt.Run(sql,
                    {Code(channel[0]), Code(channel[1]), Code(channel[2]), Code(channel[3])}) ||
           Fail(stmt, failure);
}

constexpr const char* kNamedLock =
    "CONCAT('veskarin CALIBRATION ',?,' ',?,' ',?,' ',?)";

// Takes the channel's lock inside the unit that has just begun.
bool TakeLock(const DbConnection& db, const ChannelKey& channel, DiagnosticRecord& failure) {
    const std::string wait = std::to_string(db.m_nLockWaitSeconds);
    switch (db.m_nDbmsKind) {
    case DBMS_POSTGRESQL: {
        // The unit's lock_timeout and the lock in one round trip: the volatile set_config of
        // the WITH query runs first, then the lock waits under it.
        Statement lock(db);
        const std::string sql =
            "WITH timeout AS (SELECT set_config('lock_timeout', '" + wait + "s', true) AS t) "
            "SELECT pg_advisory_xact_lock(hashtext(CAST(? AS TEXT) || ' ' || CAST(? AS TEXT) || "
            "' ' || CAST(? AS TEXT) || ' ' || CAST(? AS TEXT))) FROM timeout;";
        return RunWithChannel(lock, sql.c_str(), channel, failure);
    }
    case DBMS_MYSQL: {
        if (!RunSql(db, "SET SESSION innodb_lock_wait_timeout = " + wait + ";", failure))
            return false;
        Statement lock(db);
        ShortColumn& granted = lock.BindShortColumn(1);
        const std::string sql = std::string("SELECT GET_LOCK(") + kNamedLock + "," + wait + ");";
        if (!RunWithChannel(lock, sql.c_str(), channel, failure)) return false;
        if (lock.Fetch() && !granted.isNull() && granted.value == 1) return true;
        failure = {kLockNotGrantedState, 0, "GET_LOCK: lock wait timeout"};
        return false;
    }
    case DBMS_SQLITE:
        // A write as the unit's first statement takes the database's write lock at once,
        // waiting under the busy timeout; a read first would make the later upgrade fail
        // at once instead of waiting.
        return RunSql(db, "PRAGMA busy_timeout = " + std::to_string(db.m_nLockWaitSeconds * 1000) + ";",
                      failure) &&
               RunSql(db, "UPDATE CALIBRATION SET STA=STA WHERE 1=0;", failure);
    default:
        // Other systems: the unit of work alone.
        return true;
    }
}

// The named lock outlives the unit of work on MySQL; it is given back once the unit ended.
void GiveBackLock(const DbConnection& db, const ChannelKey& channel) {
    if (db.m_nDbmsKind != DBMS_MYSQL) return;
    Statement release(db);
    DiagnosticRecord ignored;
    const std::string sql = std::string("SELECT RELEASE_LOCK(") + kNamedLock + ");";
    RunWithChannel(release, sql.c_str(), channel, ignored);
}

// One run of the unit: lock, work, commit.
bool RunOnce(DbConnection& db, const ChannelKey& channel, const LockedWork& work,
             DiagnosticRecord& failure) {
    bool ok;
    {
        Transaction unit(db);
        if (!unit.started()) {
            failure = FailureOf(db);
            return false;
        }
        ok = TakeLock(db, channel, failure) && work(failure) && unit.Commit(&failure);
    }
    GiveBackLock(db, channel);
    return ok;
}

}  // namespace

bool RunLockedWrite(DbConnection& db, const ChannelKey& channel, const LockedWork& work,
                    DiagnosticRecord& failure) {
    for (int attempt = 1;; ++attempt) {
        failure = {};
        if (RunOnce(db, channel, work, failure)) return true;
        if (attempt == kLockedWriteAttempts ||
            ClassifyFailure(failure, db.m_nDbmsKind) != FailureKind::Conflict) {
            db.m_lastFailure = failure;
            return false;
        }
    }
}

std::string LockedWriteFailureText(const DbConnection& db, const DiagnosticRecord& failure) {
    if (ClassifyFailure(failure, db.m_nDbmsKind) != FailureKind::Busy) return failure.text;
    return Tr("База данных занята: другой сеанс держит блокировку дольше ") +
           std::to_string(db.m_nLockWaitSeconds) + Tr(" с.") + "\r\n" +
           Tr("Ничего не записано; повторите запись позже.");
}

}  // namespace veskarin
