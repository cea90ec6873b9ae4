// Storing a file of 3,000 epochs while something goes wrong under it: the database file
// filling up, the server ending the session part of the way, the operator ending the program
// with a signal.  Whatever happens, every outcome told is what the table holds: a block told
// stored has its row, a block told failed has none.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/stationxml_network.h"
#include "cli/db_commands.h"
#include "db/statement.h"
#include "db/statement_hook.h"
#include "formats/timestamp.h"
#include "import/response_blocks.h"
#include "import/store_files.h"
#include "tests/core/test_files.h"
#include "tests/db/companion_fixture.h"
#include "tests/db/test_databases.h"

extern char** environ;

namespace veskarin::test {
namespace {

// 334 stations of 3 channels of 3 epochs.
namespace fs = std::filesystem;

constexpr int kStations = 334;
constexpr std::size_t kBlocks = kStations * 9;

class StoreFaultTest : public CompanionEngineTest {
protected:
    void SetUp() override {
        CompanionEngineTest::SetUp();
        if (HasFatalFailure()) return;
        path = Write("network.xml", bench::StationXmlNetwork(Stations()));
        file = ReadResponseFile(path, [] { return std::nullopt; });
        ASSERT_EQ(file.blocks.size(), static_cast<std::size_t>(Stations()) * 9);
        for (std::size_t i = 0; i < file.blocks.size(); ++i) {
            ChannelEpoch epoch;
            bool timed = false;
            std::string refusal;
            ASSERT_TRUE(EpochOfBlock(file, i, epoch, timed, refusal)) << refusal;
            keys.push_back(epoch.id.station + " " + epoch.id.channel + " " +
                           FormatTimestamp(epoch.interval.start));
        }
    }
    void TearDown() override {
        SetStatementHook({});
        CompanionEngineTest::TearDown();
    }

    // Starts the real companion in the test's environment with the engine's password and
    // `env` ("NAME=value") in place of the test's, its standard output into the file
    // `outPath`, its messages to nowhere.
    pid_t StartCompanion(std::vector<std::string> args, const std::string& outPath,
                         std::vector<std::string> env = {}) {
        env.push_back(std::string("VESKARIN_PASSWORD=") + engine().password);
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e) {
            const std::string_view name(*e, std::strcspn(*e, "="));
            if (std::none_of(env.begin(), env.end(), [&](const std::string& given) {
                    return given.starts_with(std::string(name) + "=");
                }))
                environment.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        args.insert(args.begin(), VESKARIN_CLI);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // whatever this process ignores, the signals the test sends act as they would
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGINT);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        EXPECT_EQ(
            posix_spawn(&pid, VESKARIN_CLI, &actions, &attributes, argv.data(), envp.data()), 0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Waits for the companion: its exit status, or 1000 + the signal that ended it.
    static int Finished(pid_t pid) {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }

    // The rows of the table as the keys of their blocks, read on a fresh connection.
    std::set<std::string> Stored() {
        DbConnection fresh;
        EXPECT_TRUE(ConnectTo(fresh, engine()));
        Statement stmt(fresh);
        TextColumn& station = stmt.BindTextColumn(1, kCodeSize);
        TextColumn& channel = stmt.BindTextColumn(2, kCodeSize);
        TimestampColumn& start = stmt.BindTimestampColumn(3);
        EXPECT_TRUE(stmt.ExecDirect("SELECT STA,CHAN,STARTDATE FROM CALIBRATION"))
            << stmt.Diagnostic();
        std::set<std::string> rows;
        while (stmt.Fetch())
            rows.insert(station.str() + " " + channel.str() + " " + FormatTimestamp(start.value));
        return rows;
    }

    // What the lines of `store` told: block number (from 1) to whether it was stored.  Each
    // line names the file and its block, once, in the blocks' order.
    std::map<std::size_t, bool> Told(const std::string& out) {
        std::map<std::size_t, bool> told;
        std::istringstream lines(out);
        std::size_t expected = 1;
        for (std::string line; std::getline(lines, line); ++expected) {
            const std::string lead = path + "#" + std::to_string(expected) + "\t";
            EXPECT_EQ(line.rfind(lead, 0), 0u) << line;
            if (line.rfind(lead, 0) != 0) break;
            // a channel's first epoch is inserted, the two after it added beside it
            const std::string outcome = line.substr(lead.size());
            EXPECT_TRUE(outcome == "inserted" || outcome == "added" ||
                        outcome.starts_with("failed: "))
                << line;
            told[expected] = !outcome.starts_with("failed: ");
        }
        return told;
    }

    // Every outcome told is what the table holds (`stored`, or as read), and nothing else is
    // in it; the number of blocks told failed.
    std::size_t ExpectToldAsStored(const std::map<std::size_t, bool>& told,
                                   std::optional<std::set<std::string>> read = std::nullopt) {
        const std::set<std::string> stored = read ? *read : Stored();
        std::size_t failed = 0, storedTold = 0;
        for (const auto& [block, ok] : told) {
            const std::string& key = keys.at(block - 1);
            EXPECT_EQ(stored.count(key), ok ? 1u : 0u) << "block " << block << " " << key;
            failed += !ok;
            storedTold += ok;
        }
        EXPECT_EQ(stored.size(), storedTold);
        return failed;
    }

    // The stations of the test's network.
    virtual int Stations() const { return kStations; }

    std::string path;
    ResponseFile file;
    std::vector<std::string> keys;  // of each block: station, channel and start
};

// ---- the database file full -------------------------------------------------------------------

using FullDatabaseTest = StoreFaultTest;

// The file may grow by a fraction of what the blocks need (they pack densely where a unit
// inserts its rows together in the order of their keys): SQLite answers "database or disk is
// full" part of the way into a unit, and rolls the unit back itself.
TEST_P(FullDatabaseTest, EveryOutcomeToldIsWhatTheTableHolds) {
    // The pages earlier stores freed would take the blocks before the file grows at all.
    Exec("VACUUM");
    long pages = 0;
    {
        Statement count(db);
        DoubleColumn& n = count.BindDoubleColumn(1);
        ASSERT_TRUE(count.ExecDirect("PRAGMA page_count") && count.Fetch());
        pages = static_cast<long>(n.value);
    }
    {
        Statement limit(db);
        ASSERT_TRUE(limit.ExecDirect("PRAGMA max_page_count = " + std::to_string(pages + 150)))
            << limit.Diagnostic();
    }
    std::map<std::size_t, bool> told;
    std::size_t full = 0;
    for (const BlockStoreResult& r : StoreFileBlocks(db, file, {})) {
        ASSERT_TRUE(r.block);
        told[*r.block] = r.kind != BlockStoreResult::Failed;
        full += r.message.find("full") != std::string::npos;
    }
    EXPECT_EQ(told.size(), kBlocks);
    EXPECT_GT(full, 0u) << "the file never filled up";
    const std::size_t failed = ExpectToldAsStored(told);
    EXPECT_GT(failed, 0u);
    EXPECT_LT(failed, kBlocks);
}

// The real companion on a database file in a tmpfs of 700 KiB: the disk itself fills up.
TEST_P(FullDatabaseTest, TheCompanionOnAFullDiskPrintsWhatTheTableHolds) {
    const std::string disk = dir + "/disk";
    fs::create_directory(disk);
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=700k"), 0);
    struct Unmount {
        const std::string& disk;
        ~Unmount() { ::umount(disk.c_str()); }
    } unmount{disk};
    const std::string sources = dir + "/odbc.ini";
    WriteFile(sources, "[veskarin_full]\nDriver=SQLite3\nDatabase=" + disk +
                           "/full.db\nTimeout=5000\n");
    const std::vector<std::string> env = {"ODBCINI=" + sources};
    const std::vector<std::string> connection = {"--dsn", "veskarin_full", "--user", ""};
    auto run = [&](const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(), connection.begin(), connection.end());
        args.insert(args.begin(), command);
        return Finished(StartCompanion(args, dir + "/" + command + ".out", env));
    };
    ASSERT_EQ(run("init", {}), 0);
    EXPECT_EQ(run("store", {path}), cli::kExitDatabase);
    ASSERT_EQ(run("list", {}), 0);
    // network, station, channel, location, start, ...
    std::set<std::string> listed;
    std::istringstream lines(ReadFile(dir + "/list.out"));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cols;
        std::istringstream in(line);
        for (std::string c; std::getline(in, c, '\t');) cols.push_back(c);
        ASSERT_GE(cols.size(), 5u) << line;
        listed.insert(cols[1] + " " + cols[2] + " " + cols[4]);
    }
    const std::map<std::size_t, bool> told = Told(ReadFile(dir + "/store.out"));
    EXPECT_EQ(told.size(), kBlocks);
    const std::size_t failed = ExpectToldAsStored(told, listed);
    EXPECT_GT(failed, 0u);
    EXPECT_LT(failed, kBlocks);
}

INSTANTIATE_TEST_SUITE_P(File, FullDatabaseTest, ::testing::Values(Engines()[2]),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the session ended by the server ----------------------------------------------------------

using LostSessionTest = StoreFaultTest;

// At the tenth unit's commit the server ends the session, as a restart would.
// The unit in flight fails as it stands; the store connects again and every block after it
// is stored.
TEST_P(LostSessionTest, TheBlocksAfterALostSessionAreStoredOnANewOne) {
    int commits = 0;
    SetStatementHook([&](HookPoint point, std::string_view sql) {
        if (point == HookPoint::Before && sql == "COMMIT" && ++commits == 10) EndOtherSessions();
    });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = Run("store", {path});
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string said = testing::internal::GetCapturedStderr();
    SetStatementHook({});
    EXPECT_GE(commits, 10);
    const std::map<std::size_t, bool> told = Told(out);
    EXPECT_EQ(told.size(), kBlocks);
    const std::size_t failed = ExpectToldAsStored(told);
    // at most the blocks of the unit that met the end of the session
    EXPECT_LE(failed, 64u);
    EXPECT_EQ(status, failed ? cli::kExitDatabase : cli::kExitOk);
    EXPECT_NE(said.find("Соединение с базой данных потеряно; подключение восстановлено"),
              std::string::npos)
        << said;
}

VESKARIN_ON_SERVER_ENGINES(LostSessionTest);

// ---- the program ended by a signal ------------------------------------------------------------

// A network of several units on every engine (SQLite's units take a few thousand blocks).
class EndedStoreTest : public StoreFaultTest {
protected:
    int Stations() const override { return 1000; }
};

// The real companion, its standard output a file, gets SIGTERM or SIGINT once its first
// rows are in: it ends after the unit in flight, with a line for every block stored and only
// for those, and says so by its exit status.
TEST_P(EndedStoreTest, ASignalEndsTheStoreWithTheLinesOfWhatWasDone) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        Exec("DELETE FROM CALIBRATION");
        const std::string outPath = path + ".out";
        const pid_t pid = StartCompanion(
            {"store", "--dsn", engine().dsn, "--user", engine().user, path}, outPath);
        // the signal once the first unit has committed, well before the last
        long rows = 0;
        while ((rows = Count("SELECT COUNT(*) FROM CALIBRATION")) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ::kill(pid, signal);
        EXPECT_EQ(Finished(pid), cli::kExitSignal + signal);
        const std::map<std::size_t, bool> told = Told(ReadFile(outPath));
        EXPECT_GE(told.size(), static_cast<std::size_t>(rows));
        EXPECT_LT(told.size(), file.blocks.size()) << "the store ended before the signal";
        EXPECT_EQ(ExpectToldAsStored(told), 0u);
    }
}

VESKARIN_ON_ALL_ENGINES(EndedStoreTest);

}  // namespace
}  // namespace veskarin::test
