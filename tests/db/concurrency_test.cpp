// Several operators storing into one channel at once: 8 companion processes per round, each
// storing its own interval, for a channel that has rows and for a new one.  After every round
// the table must be what some serial order of the successful stores gives, each process's
// printed outcome must be the one it has in that order, and no process may wait longer than
// the lock bound.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/stationxml_network.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "formats/timestamp.h"
#include "import/store.h"
#include "model/response.h"
#include "tests/db/test_databases.h"
#include "tests/support/calibration_row.h"

extern char** environ;

namespace veskarin::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProcesses = 8;
constexpr int kRounds = 20;
constexpr int kLockWaitSeconds = 10;

// One stored interval as its timestamp texts; an empty end is an open interval.
struct Interval {
    std::string start, end;
    bool operator==(const Interval&) const = default;
    bool operator<(const Interval& o) const { return start < o.start; }
};

std::string Day(int year, int month, int hour = 0) {
    return FormatTimestamp(MakeTimestamp(year, month, 1, hour));
}

// Whether two intervals share a moment, an empty end reaching to the end of time.
bool Overlap(const Interval& a, const Interval& b) {
    return (b.end.empty() || a.start < b.end) && (a.end.empty() || b.start < a.end);
}

// The interval rules of a store over one channel, applied to `rows`; false when the store
// would fail (the new row overlapping a row the rules leave).  `inserted` tells a first row.
bool ApplyStore(std::vector<Interval>& rows, const Interval& s, bool& inserted) {
    inserted = rows.empty();
    if (!inserted) {
        std::erase_if(rows, [&](const Interval& r) {
            if (s.end.empty()) return r.start >= s.start;  // every start lies before now
            return r.start >= s.start && r.start <= s.end && !r.end.empty() && r.end >= s.start &&
                   r.end <= s.end;
        });
        for (Interval& r : rows)
            if (r.start < s.start && (r.end.empty() || r.end > s.start)) r.end = s.start;
        if (std::any_of(rows.begin(), rows.end(), [&](const Interval& r) { return Overlap(r, s); }))
            return false;
    }
    rows.push_back(s);
    std::sort(rows.begin(), rows.end());
    return true;
}

struct ProcessResult {
    int status = -1;
    std::string line;  // what it printed for its file
    double seconds = 0;
    bool succeeded() const { return status == 0 && line.find("\tfailed") == std::string::npos; }
    bool inserted() const { return line.ends_with("\tinserted"); }
};

// Whether some order of the successful stores, each succeeding and printing what it printed,
// turns `initial` into `final`.
bool SomeSerialOrderGives(const std::vector<Interval>& initial, const std::vector<Interval>& final,
                          const std::vector<Interval>& stores,
                          const std::vector<ProcessResult>& results) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(stores.size()); ++i)
        if (results[i].succeeded()) order.push_back(i);
    do {
        std::vector<Interval> rows = initial;
        bool fits = true;
        for (int i : order) {
            bool inserted = false;
            if (!ApplyStore(rows, stores[i], inserted) || inserted != results[i].inserted()) {
                fits = false;
                break;
            }
        }
        if (fits && rows == final) return true;
    } while (std::next_permutation(order.begin(), order.end()));
    return false;
}

class ConcurrencyTest : public SchemaEngineTest {
protected:
    void SetUp() override {
        SchemaEngineTest::SetUp();
        char pattern[] = "/tmp/veskarin-concurrency-XXXXXX";
        dir = ::mkdtemp(pattern);
        file = (fs::path(dir) / "cnc.sac").string();
        std::ofstream(file, std::ios::binary)
            << "# Station CNC\n# Channel BHZ\n# Location 00\n# Network XX\n"
               "# Time 2001.01.01 00:00:00\nZEROS 3\nPOLES 2\n-4.44 4.44\n-4.44 -4.44\nCONSTANT 1\n";
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }

    void Prefill(const Interval& r) {
        CalibrationRow row{.network = "XX",
                           .location = "00",
                           .station = "CNC",
                           .channel = "BHZ",
                           .start = ParseTimestamp(r.start),
                           .sac = "ZEROS 0"};
        if (!r.end.empty()) row.end = ParseTimestamp(r.end);
        std::string error;
        ASSERT_TRUE(PutCalibrationRow(admin, row, error)) << error;
    }

    // Another session, in `other`, holds the channel's rows (on SQLite the whole database)
    // and does not let go; the connection under test waits a second for a lock.
    void HoldChannelInAnotherSession(Transaction& other) {
        ASSERT_TRUE(other.started());
        Exec(engine().kind == DBMS_POSTGRESQL ? "LOCK TABLE CALIBRATION IN ACCESS EXCLUSIVE MODE"
             : engine().kind == DBMS_MYSQL ? "SELECT * FROM CALIBRATION WHERE STA='CNC' FOR UPDATE"
                                           : "UPDATE CALIBRATION SET SENS=1 WHERE STA='CNC'");
        db.m_nLockWaitSeconds = 1;
    }

    std::vector<Interval> Channel() {
        std::vector<Interval> rows;
        Statement stmt(admin);
        TimestampColumn& start = stmt.BindTimestampColumn(1);
        TimestampColumn& end = stmt.BindTimestampColumn(2);
        EXPECT_TRUE(
            stmt.ExecDirect("SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE STA='CNC' "
                            "ORDER BY STARTDATE"))
            << stmt.Diagnostic();
        while (stmt.Fetch())
            rows.push_back(
                {FormatTimestamp(start.value), end.isNull() ? "" : FormatTimestamp(end.value)});
        return rows;
    }

    // Starts one companion per interval, all released at once, and waits for every one.
    std::vector<ProcessResult> StoreAtOnce(const std::vector<Interval>& stores) {
        std::vector<std::vector<std::string>> arguments;
        for (const Interval& s : stores)
            arguments.push_back({"--time", s.start + (s.end.empty() ? "" : " / " + s.end), file});
        return StoreAtOnce(arguments);
    }

    // Starts one `store` per list of arguments, all released at once, and waits for every one.
    std::vector<ProcessResult> StoreAtOnce(const std::vector<std::vector<std::string>>& stores) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string("VESKARIN_PASSWORD=") + engine().password);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        int gate[2];
        EXPECT_EQ(::pipe(gate), 0);
        std::vector<ProcessResult> results(stores.size());
        std::map<pid_t, std::size_t> running;
        std::vector<int> outputs;
        for (std::size_t i = 0; i < stores.size(); ++i) {
            // sh waits at the gate until every process is started, then runs the companion.
            const std::string script = "read _ <&3; exec \"$0\" \"$@\"";
            std::vector<std::string> args = {"/bin/sh",
                                             "-c",
                                             script,
                                             VESKARIN_CLI,
                                             "store",
                                             "--dsn",
                                             engine().dsn,
                                             "--user",
                                             engine().user,
                                             "--lock-wait",
                                             std::to_string(kLockWaitSeconds)};
            args.insert(args.end(), stores[i].begin(), stores[i].end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            int out[2];
            EXPECT_EQ(::pipe(out), 0);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions, gate[0], 3);
            posix_spawn_file_actions_addclose(&actions, out[0]);
            posix_spawn_file_actions_addclose(&actions, gate[1]);
            pid_t pid = 0;
            EXPECT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), envp.data()), 0);
            posix_spawn_file_actions_destroy(&actions);
            ::close(out[1]);
            outputs.push_back(out[0]);
            running[pid] = i;
        }
        const Clock::time_point released = Clock::now();
        ::close(gate[1]);  // every process reads the end of the gate at once
        ::close(gate[0]);
        while (!running.empty()) {
            int status = 0;
            const pid_t pid = ::waitpid(-1, &status, 0);
            if (pid < 0) break;
            const auto it = running.find(pid);
            if (it == running.end()) continue;
            ProcessResult& r = results[it->second];
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            r.seconds = std::chrono::duration<double>(Clock::now() - released).count();
            running.erase(it);
        }
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(outputs[i], buffer, sizeof buffer)) > 0)
                results[i].line.append(buffer, n);
            ::close(outputs[i]);
            while (!results[i].line.empty() && results[i].line.back() == '\n')
                results[i].line.pop_back();
        }
        return results;
    }

    void RunRounds(const std::vector<Interval>& initial) {
        std::map<std::string, int> failures;  // why processes failed, how often
        int stores = 0;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            Exec("DELETE FROM CALIBRATION");
            for (const Interval& r : initial) Prefill(r);
            if (HasFatalFailure()) return;
            // Eight distinct starts across and beyond the rows stored first, at hours that change
            // each round, in an order that changes each round; every other round half of them
            // end two years later at another hour.
            const bool allOpen = round % 2 == 0;
            std::vector<Interval> intervals;
            for (int i = 0; i < kProcesses; ++i) {
                const int k = (i * 5 + round) % kProcesses;
                const int year = 2001 + k;
                const int hour = (k * 7 + round * 5) % 24;
                intervals.push_back(
                    {Day(year, 1 + 2 * (k % 4), hour),
                     !allOpen && i % 2 ? Day(year + 2, 1 + 2 * (k % 4), (hour + 11) % 24) : ""});
            }
            const std::vector<ProcessResult> results = StoreAtOnce(intervals);
            const std::vector<Interval> final = Channel();
            for (std::size_t i = 0; i < results.size(); ++i) {
                ++stores;
                const ProcessResult& r = results[i];
                EXPECT_LT(r.seconds, 2.0 * kLockWaitSeconds) << r.line;
                // a store succeeds, is refused (it would overlap a row it leaves) or fails on
                // the database (busy)
                EXPECT_TRUE(r.status == 0 || r.status == 3 || r.status == 4)
                    << r.status << " " << r.line;
                if (!r.succeeded()) {
                    const std::size_t why = r.line.find("failed: ");
                    ++failures[why == std::string::npos ? "exit " + std::to_string(r.status)
                                                        : r.line.substr(why + 8, 60)];
                }
            }
            std::string shown;
            for (const Interval& r : final) shown += r.start + " / " + r.end + "\n";
            for (const ProcessResult& r : results) shown += r.line + "\n";
            EXPECT_TRUE(SomeSerialOrderGives(initial, final, intervals, results)) << shown;
            for (std::size_t i = 1; i < final.size(); ++i)
                EXPECT_FALSE(Overlap(final[i - 1], final[i])) << shown;
            if (allOpen) {
                EXPECT_EQ(std::count_if(final.begin(), final.end(),
                                        [](const Interval& r) { return r.end.empty(); }),
                          1)
                    << shown;
                for (std::size_t i = 1; i < final.size(); ++i)
                    EXPECT_TRUE(!final[i - 1].end.empty() && final[i - 1].end <= final[i].start)
                        << shown;
            }
        }
        std::string summary;
        for (const auto& [why, n] : failures) summary += std::to_string(n) + "× " + why + "; ";
        RecordProperty("failed", summary);
        std::printf("%s: %d stores, failures: %s\n", engine().name, stores,
                    summary.empty() ? "none" : summary.c_str());
    }

    std::string dir, file;
};

TEST_P(ConcurrencyTest, StoresIntoAChannelWithRowsActAsInSomeSerialOrder) {
    RunRounds({{Day(2000, 1), Day(2003, 6)}, {Day(2003, 6), ""}});
}

TEST_P(ConcurrencyTest, StoresIntoANewChannelInsertOneFirstRow) { RunRounds({}); }

// Operators storing two networks' StationXML at once, the second's first half the first's
// second half: each store's units hold the locks of many channels, and the units of the two
// files overlap without being the same.  None may fail or wait long, and the table must be
// what one store of each file leaves.
TEST_P(ConcurrencyTest, StoresOfOverlappingNetworksAtOnceAllSucceedWithTheRowsOfOneEach) {
    std::string whole;
    bench::WriteStationXmlNetwork(15, [&](std::string_view piece) { whole += piece; });
    std::vector<std::size_t> stations;  // where each station's element begins
    for (std::size_t at = whole.find("  <Station "); at != std::string::npos;
         at = whole.find("  <Station ", at + 1))
        stations.push_back(at);
    ASSERT_EQ(stations.size(), 15u);
    const std::size_t end = whole.find(" </Network>");
    auto write = [&](const char* name, std::size_t first, std::size_t last) {
        const std::string path = (fs::path(dir) / name).string();
        std::ofstream(path, std::ios::binary)
            << whole.substr(0, stations[0])
            << whole.substr(stations[first], (last < 15 ? stations[last] : end) - stations[first])
            << whole.substr(end);
        return path;
    };
    const std::string a = write("a.xml", 0, 10), b = write("b.xml", 5, 15);
    const std::string rows =
        "SELECT NETWORK,STA,LOCATION,CHAN,STARTDATE,ENDDATE,SAC FROM "
        "CALIBRATION ORDER BY NETWORK,STA,LOCATION,CHAN,STARTDATE";
    for (const std::string& f : {a, b}) {
        const std::vector<ProcessResult> once =
            StoreAtOnce(std::vector<std::vector<std::string>>{{f}});
        ASSERT_TRUE(once[0].succeeded()) << once[0].line;
    }
    const std::vector<std::string> expected = Rows(rows);
    ASSERT_EQ(expected.size(), 135u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Exec("DELETE FROM CALIBRATION");
        std::vector<std::vector<std::string>> stores;
        for (int i = 0; i < kProcesses; ++i) stores.push_back({i % 2 ? b : a});
        for (const ProcessResult& r : StoreAtOnce(stores)) {
            EXPECT_TRUE(r.succeeded()) << r.line;
            EXPECT_LT(r.seconds, 2.0 * kLockWaitSeconds);
        }
        EXPECT_EQ(Rows(rows), expected);
    }
}

TEST_P(ConcurrencyTest, AStoreBehindAnotherSessionsLockReportsABusyDatabaseInTime) {
    Prefill({Day(2000, 1), ""});
    ASSERT_FALSE(HasFatalFailure());
    Transaction other(admin);
    HoldChannelInAnotherSession(other);
    ASSERT_FALSE(HasFatalFailure());
    ResponseRow row;
    row.codes = StoredCodes("XX", "CNC", "BHZ", "00");
    row.text = "ZEROS 0";
    const Clock::time_point began = Clock::now();
    const IntervalWriteOutcome outcome = WriteInterval(db, row, Day(2005, 1), "");
    ShowNotices(boxes, outcome.notices);
    const IntervalWriteResult& written = outcome.result;
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    other.Rollback();
    EXPECT_FALSE(written.ok);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text,
              "При попытке записи в базу произошла ошибка:\r\nБаза данных занята: другой сеанс "
              "держит блокировку дольше 1 с.\r\nНичего не записано; повторите запись позже.");
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(Channel(), (std::vector<Interval>{{Day(2000, 1), ""}}));
}

// Behind another session's lock a store, the window's and the companion's, tells a busy
// database in its own words, whichever step waited too long: never as an unknown error.
TEST_P(ConcurrencyTest, ABusyDatabaseIsToldAsBusyOnEveryWayIntoAStore) {
    Prefill({Day(2000, 1), ""});
    ASSERT_FALSE(HasFatalFailure());
    Transaction other(admin);
    HoldChannelInAnotherSession(other);
    ASSERT_FALSE(HasFatalFailure());
    const std::string busy =
        "База данных занята: другой сеанс держит блокировку дольше 1 с.\r\nНичего не записано; "
        "повторите запись позже.";
    StoreRequest request;
    request.epoch.id = {"XX", "CNC", "00", "BHZ"};
    request.epoch.interval = IntervalFromTimeText(Day(2005, 1));
    PoleZeroResponse onePole;
    onePole.poles = {{-1.0, 0.0}};
    onePole.declaredPoleCount = 1;
    onePole.constant = 1.0;
    request.epoch.response = onePole;
    request.epoch.text = "ZEROS 0\r\nPOLES 1\r\n-1 0\r\nCONSTANT 1";
    request.values = RowValuesOfTexts("400000000", "1", "nm/counts*sec", "Hz");
    Notices told;
    // The window's interval dialog, were it reached, writes the panel's interval.
    const IntervalChoice dialog = [&](const ResponseRow& row, const veskarin::Interval&) {
        const IntervalWriteOutcome w = WriteInterval(db, row, Day(2005, 1), "");
        told.insert(told.end(), w.notices.begin(), w.notices.end());
        return std::optional<IntervalWriteResult>(w.result);
    };
    const IntervalProposal own = [](const ResponseRow&, const veskarin::Interval& i) {
        return std::pair<std::string, std::string>(FormatTimestamp(i.start), "");
    };
    for (const bool companion : {false, true}) {
        SCOPED_TRACE(companion ? "the companion" : "the window");
        told.clear();
        const StoreOutcome o =
            companion ? StoreResponseAtOnce(db, request, own) : StoreResponse(db, request, dialog);
        told.insert(told.end(), o.notices.begin(), o.notices.end());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].caption, "Неизвестная ошибка");
        EXPECT_TRUE(told[0].text.ends_with(busy)) << told[0].text;
        EXPECT_EQ(told[0].kind, NoticeKind::Warning);
    }
    other.Rollback();
    EXPECT_EQ(Channel(), (std::vector<Interval>{{Day(2000, 1), ""}}));
}

VESKARIN_ON_ALL_ENGINES(ConcurrencyTest);

}  // namespace
}  // namespace veskarin::test
