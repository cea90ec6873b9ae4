#include "db/channel_lock.h"

#include <algorithm>
#include <string>
#include <vector>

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

constexpr const char* kNamedLock = "CONCAT('veskarin CALIBRATION ',?,' ',?,' ',?,' ',?)";

constexpr const char* kChannelHash =
    "hashtext(CAST(? AS TEXT) || ' ' || CAST(? AS TEXT) || ' ' || CAST(? AS TEXT) || ' ' || "
    "CAST(? AS TEXT))";

// The PostgreSQL locks of the channels, in the order of their keys, under the unit's
// lock_timeout, in one statement.
bool TakeAdvisoryLocks(const DbConnection& db, std::span<const ChannelKey> channels,
                       DiagnosticRecord& failure) {
    // The unit's lock_timeout and the locks in one round trip: the volatile set_config of
    // the WITH query runs first, then the locks wait under it.
    std::string sql = "WITH timeout AS (SELECT set_config('lock_timeout', '" +
                      std::to_string(db.m_nLockWaitSeconds) + "s', true) AS t) ";
    if (channels.size() == 1) {
        sql += std::string("SELECT pg_advisory_xact_lock(") + kChannelHash + ") FROM timeout;";
    } else {
        std::string keys;
        for (std::size_t i = 0; i < channels.size(); ++i)
            keys += std::string(i ? ",(" : "(") + kChannelHash + ")";
        sql += "SELECT pg_advisory_xact_lock(k) FROM timeout, (SELECT k FROM (VALUES " + keys +
               ") AS keys(k) ORDER BY k OFFSET 0) AS ordered;";
    }
    std::vector<Param> codes;
    for (const ChannelKey& channel : channels)
        for (std::string_view code : channel) codes.push_back(Code(code));
    Statement lock(db);
    return lock.Run(sql, codes) || Fail(lock, failure);
}

// Takes the channels' locks inside the unit that has just begun.
bool TakeLocks(const DbConnection& db, std::span<const ChannelKey> channels,
               DiagnosticRecord& failure) {
    const std::string wait = std::to_string(db.m_nLockWaitSeconds);
    switch (db.m_nDbmsKind) {
    case DBMS_POSTGRESQL: return TakeAdvisoryLocks(db, channels, failure);
    case DBMS_MYSQL: {
        if (!RunSql(db, "SET SESSION innodb_lock_wait_timeout = " + wait + ";", failure))
            return false;
        // The caller gives the channels in the shared order.
        for (const ChannelKey& channel : channels) {
            Statement lock(db);
            ShortColumn& granted = lock.BindShortColumn(1);
            const std::string sql =
                std::string("SELECT GET_LOCK(") + kNamedLock + "," + wait + ");";
            if (!RunWithChannel(lock, sql.c_str(), channel, failure)) return false;
            if (lock.Fetch() && !granted.isNull() && granted.value == 1) continue;
            failure = {kLockNotGrantedState, 0, "GET_LOCK: lock wait timeout"};
            return false;
        }
        return true;
    }
    case DBMS_SQLITE:
        // A write as the unit's first statement takes the database's write lock at once,
        // waiting under the busy timeout; a read first would make the later upgrade fail
        // at once instead of waiting.
        return RunSql(db,
                      "PRAGMA busy_timeout = " + std::to_string(db.m_nLockWaitSeconds * 1000) + ";",
                      failure) &&
               RunSql(db, "UPDATE CALIBRATION SET STA=STA WHERE 1=0;", failure);
    default:
        // Other systems: the unit of work alone.
        return true;
    }
}

// The named locks outlive the unit of work on MySQL; they are given back once the unit ended.
void GiveBackLocks(const DbConnection& db, std::span<const ChannelKey> channels) {
    if (db.m_nDbmsKind != DBMS_MYSQL) return;
    for (const ChannelKey& channel : channels) {
        Statement release(db);
        DiagnosticRecord ignored;
        const std::string sql = std::string("SELECT RELEASE_LOCK(") + kNamedLock + ");";
        RunWithChannel(release, sql.c_str(), channel, ignored);
    }
}

// One run of the unit: locks, work, commit.
bool RunOnce(DbConnection& db, std::span<const ChannelKey> channels, const LockedWork& work,
             DiagnosticRecord& failure) {
    bool ok;
    {
        Transaction unit(db);
        if (!unit.started()) {
            failure = FailureOf(db);
            return false;
        }
        ok = TakeLocks(db, channels, failure) && work(failure) && unit.Commit(&failure);
    }
    GiveBackLocks(db, channels);
    return ok;
}

}  // namespace

bool RunLockedWrite(DbConnection& db, const ChannelKey& channel, const LockedWork& work,
                    DiagnosticRecord& failure) {
    return RunLockedWrite(db, std::span<const ChannelKey>(&channel, 1), work, failure);
}

bool RunLockedWrite(DbConnection& db, std::span<const ChannelKey> channels, const LockedWork& work,
                    DiagnosticRecord& failure) {
    // Each channel once, in the order of their codes.
    std::vector<ChannelKey> ordered(channels.begin(), channels.end());
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (int attempt = 1;; ++attempt) {
        failure = {};
        if (RunOnce(db, ordered, work, failure)) return true;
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
