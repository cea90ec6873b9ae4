#pragma once
// The write of one channel's rows as a unit that no other writer of the same channel can
// interleave with: the unit of work holds a lock covering the channel (also before it has
// rows) from its first statement to its end, so the existence query and every statement of
// the write see one state and leave one.  Per database system:
//   PostgreSQL  a transaction-scoped advisory lock on a hash of the four codes; every lock
//               wait of the unit bounded by lock_timeout;
//   MySQL       a named lock on the four codes (GET_LOCK with the wait as its timeout),
//               released after the unit's end; row lock waits bounded by
//               innodb_lock_wait_timeout;
//   SQLite      the database's write lock, taken by the unit's first statement under the
//               busy timeout.
// A deadlock or serialisation failure runs the unit again, a few times; a lock not granted
// within the connection's wait is a busy database.

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "db/connection.h"
#include "formats/notice.h"

namespace veskarin {

// Network, location, station, channel.
using ChannelKey = std::array<std::string_view, 4>;

// How often a unit that met a deadlock or serialisation failure is run in all.
inline constexpr int kLockedWriteAttempts = 4;

// One run of the unit's statements: true to commit; false, with the failing statement's
// diagnostic in `failure`, to roll back.
using LockedWork = std::function<bool(DiagnosticRecord& failure)>;

// Runs `work` under the channel's lock in one unit of work and commits it.  False, with the
// diagnostic of the failure that ended it in `failure`, when the lock, a statement or the
// commit failed; everything is then rolled back.  Autocommit is on again on every way out.
bool RunLockedWrite(DbConnection& db, const ChannelKey& channel, const LockedWork& work,
                    DiagnosticRecord& failure);

// The same unit holding the locks of several channels (a file's stations stored at once),
// taken in one order every writer shares, so two such units wait for each other rather than
// for ever; a cycle the server still finds is a deadlock, and the unit runs again.  On MySQL
// the server must hold several named locks a session (5.7, MariaDB 10.0.2 and later).
bool RunLockedWrite(DbConnection& db, std::span<const ChannelKey> channels, const LockedWork& work,
                    DiagnosticRecord& failure);

// The operator's text for a failure of a locked write: the driver's message, or for a lock
// not granted in time a Russian sentence saying that the database is busy and nothing was
// written, or for a lost connection that sentence before the driver's message.
std::string LockedWriteFailureText(const DbConnection& db, const DiagnosticRecord& failure);

// A failure told on its own, before anything of a write was known: a busy database and a lost
// connection say what they are in LockedWriteFailureText's words and need no caption; only
// what the program cannot name comes under "Неизвестная ошибка", in the driver's words.
Notice FailureNotice(const DbConnection& db, const DiagnosticRecord& failure);

}  // namespace veskarin
