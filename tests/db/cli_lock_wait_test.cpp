// The companion's writes behind another session that holds the channel's lock (on SQLite the
// database's write lock): store, redate and delete wait for it as long as --lock-wait says,
// succeed when it is given back in time, and otherwise end with the busy message and nothing
// written.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "db/channel_lock.h"
#include "db/statement.h"
#include "db/statement_hook.h"
#include "db/transaction.h"
#include "formats/timestamp.h"
#include "tests/db/companion_fixture.h"
#include "tests/support/calibration_row.h"

namespace veskarin::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kBusy = "База данных занята: другой сеанс держит блокировку дольше 1 с.";

// A session of its own holding the lock of channel XX.CNC.BHZ.00 in a unit, as a store of the
// channel holds it, from the constructor until Release() or until `longest` has passed.
class ChannelHolder {
public:
    ChannelHolder(const Engine& engine, milliseconds longest) {
        const ConnectResult connected = ConnectTo(m_db, engine);
        EXPECT_TRUE(connected) << RefusalText(connected);
        std::promise<void> held;
        std::future<void> taken = held.get_future();
        m_thread = std::thread([this, longest, &held] {
            DiagnosticRecord failure;
            m_ok = RunLockedWrite(
                m_db, ChannelKey{"XX", "00", "CNC", "BHZ"},
                [&](DiagnosticRecord&) {
                    held.set_value();
                    std::unique_lock lock(m_mutex);
                    m_released.wait_for(lock, longest, [this] { return m_release; });
                    m_releasedAt = Clock::now();
                    return true;
                },
                failure);
            m_failure = failure.text;
        });
        // Not waited for when the lock could not be taken; the destructor's check tells.
        taken.wait_for(std::chrono::seconds(30));
    }
    ~ChannelHolder() { Join(); }

    void Release() {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
    }
    // Releases and waits for the unit's end; the time it gave the lock back.
    Clock::time_point Join() {
        Release();
        if (m_thread.joinable()) {
            m_thread.join();
            EXPECT_TRUE(m_ok) << "the holder's unit: " << m_failure;
        }
        return m_releasedAt;
    }

private:
    DbConnection m_db;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    bool m_ok = false;
    std::string m_failure;
    Clock::time_point m_releasedAt{};
};

class CliLockWaitTest : public CompanionEngineTest {
protected:
    void SetUp() override {
        CompanionEngineTest::SetUp();
        if (HasFatalFailure()) return;
        Prefill();
    }

    // The channel's one row, [2000.01.01, open).
    void Prefill() {
        Exec("DELETE FROM CALIBRATION");
        std::string error;
        ASSERT_TRUE(PutCalibrationRow(admin,
                                      CalibrationRow{.network = "XX",
                                                     .location = "00",
                                                     .station = "CNC",
                                                     .channel = "BHZ",
                                                     .start = MakeTimestamp(2000, 1, 1),
                                                     .sac = "ZEROS 0"},
                                      error))
            << error;
    }

    std::vector<std::string> Table() {
        return Rows("SELECT STARTDATE,ENDDATE,SAC FROM CALIBRATION ORDER BY STARTDATE");
    }

    // The command's arguments after --lock-wait SECONDS.
    std::vector<std::string> Arguments(const std::string& command) {
        const std::vector<std::string> row = {
            "--network", "XX",         "--station", "CNC",     "--channel",
            "BHZ",       "--location", "00",        "--start", "2000.01.01 00:00:00"};
        if (command == "store")
            return {Write("cnc.sac",
                          "# Station CNC\n# Channel BHZ\n# Location 00\n# Network XX\n"
                          "# Time 2005.01.01 00:00:00\nZEROS 3\nPOLES 2\n-4.44 4.44\n"
                          "-4.44 -4.44\nCONSTANT 1\n")};
        std::vector<std::string> args = row;
        if (command == "redate")
            args.insert(args.end(), {"--new-start", "1999.01.01 00:00:00", "--open"});
        return args;
    }

    struct Ran {
        int status = -1;
        std::string said;  // stdout and stderr
        Clock::time_point ended;
    };
    Ran RunWaiting(const std::string& command, int seconds) {
        std::vector<std::string> args = {"--lock-wait", std::to_string(seconds)};
        const std::vector<std::string> rest = Arguments(command);
        args.insert(args.end(), rest.begin(), rest.end());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Ran ran;
        ran.status = Run(command, args);
        ran.ended = Clock::now();
        ran.said = testing::internal::GetCapturedStdout();
        ran.said += testing::internal::GetCapturedStderr();
        return ran;
    }

    // The command with --lock-wait `seconds` while another session holds the channel's lock
    // for `held` at most (it gives it back once the command has ended): what the command did,
    // the table before it and when the lock was given back.
    struct Behind {
        Ran ran;
        std::vector<std::string> before;
        Clock::time_point released;
    };
    Behind RunBehindLock(const std::string& command, milliseconds held, int seconds) {
        Behind behind;
        Prefill();
        if (HasFatalFailure()) return behind;
        behind.before = Table();
        ChannelHolder holder(engine(), held);
        behind.ran = RunWaiting(command, seconds);
        behind.released = holder.Join();
        return behind;
    }
};

constexpr const char* kCommands[] = {"store", "redate", "delete"};

// The lock is held for three times the wait: the command ends before it is given back, with
// the busy message, and the table is as it was.  (A command that waited past its bound would
// get the lock and write.)
TEST_P(CliLockWaitTest, AWriteBehindALockHeldPastTheWaitEndsBusyAndWritesNothing) {
    for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        const Behind behind = RunBehindLock(command, milliseconds(3000), 1);
        if (HasFatalFailure()) return;
        const Ran& ran = behind.ran;
        EXPECT_EQ(ran.status, cli::kExitDatabase) << ran.said;
        EXPECT_NE(ran.said.find(kBusy), std::string::npos) << ran.said;
        EXPECT_EQ(ran.said.find("database is locked"), std::string::npos) << ran.said;
        EXPECT_EQ(Table(), behind.before);
    }
}

// The lock is given back well within the wait: the command waits for it, then writes.
TEST_P(CliLockWaitTest, AWriteWaitsForTheChannelsLockAndWritesOnceItIsGivenBack) {
    for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        const Behind behind = RunBehindLock(command, milliseconds(500), 8);
        if (HasFatalFailure()) return;
        EXPECT_EQ(behind.ran.status, 0) << behind.ran.said;
        EXPECT_NE(Table(), behind.before);
        EXPECT_GE(behind.ran.ended, behind.released)
            << "written while another session held the lock";
    }
}

VESKARIN_ON_ALL_ENGINES(CliLockWaitTest);

// PostgreSQL, whose lock manager sees a cycle through the channel's advisory lock: just before
// the command's write another session takes the row it writes and then asks for the channel's
// lock the command holds.  The command, waiting first, is the one the server ends with a
// deadlock; its unit runs again once the other session is done, and writes.
using PostgresDeadlockTest = CliLockWaitTest;

TEST_P(PostgresDeadlockTest, ACommandEndedByADeadlockRunsAgainAndWrites) {
    const struct {
        const char* command;
        const char* write;  // the beginning of the statement the other session cuts across
    } cases[] = {
        {"redate", "UPDATE CALIBRATION SET STARTDATE"},
        {"delete", "DELETE FROM CALIBRATION"},
    };
    DbConnection other;
    const ConnectResult connected = ConnectTo(other, engine());
    ASSERT_TRUE(connected) << RefusalText(connected);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Prefill();
        if (HasFatalFailure()) return;
        const std::vector<std::string> before = Table();
        std::atomic<int> writes = 0;
        std::thread crossing;
        bool otherCommitted = false;
        std::promise<void> rowTaken;
        SetStatementHook([&](HookPoint point, std::string_view sql) {
            if (point != HookPoint::Before || !sql.starts_with(c.write) || writes++ != 0) return;
            std::future<void> taken = rowTaken.get_future();
            crossing = std::thread([&] {
                Transaction unit(other);
                Statement row(other);
                EXPECT_TRUE(row.ExecDirect("UPDATE CALIBRATION SET SENS=1 WHERE STA='CNC'"))
                    << row.Diagnostic();
                rowTaken.set_value();
                // Asked for once the command waits for the row.
                std::this_thread::sleep_for(milliseconds(300));
                Statement lock(other);
                EXPECT_TRUE(lock.Run(AdvisoryLockStatement(other.Dialect(), 1, 30),
                                     {Code("XX"), Code("00"), Code("CNC"), Code("BHZ")}))
                    << lock.Diagnostic();
                otherCommitted = unit.Commit();
            });
            taken.wait();
        });
        const Ran ran = RunWaiting(c.command, 30);
        SetStatementHook({});
        if (crossing.joinable()) crossing.join();
        EXPECT_EQ(ran.status, 0) << ran.said;
        EXPECT_EQ(writes, 2) << "the write ended by the deadlock, then the one that succeeded";
        EXPECT_TRUE(otherCommitted);
        EXPECT_NE(Table(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, PostgresDeadlockTest, ::testing::Values(Engines()[0]),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace veskarin::test
