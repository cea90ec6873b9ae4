// The main window's start as a whole process: the real `veskarin`, offscreen, from its start
// to the shown main window with its lists filled (VESKARIN_EXIT_WHEN_SHOWN ends it there), on
// the PostgreSQL test server's CALIBRATION of 1,000,000 rows (20,000 stations) that
// veskarin_browse_bench leaves behind, and on a database of one row beside it.
// BM_WindowStartPairs starts the two one after the other in each iteration, so both meet the
// same load, and reports their times and the ratio.  The big table is vacuumed first (see
// Databases), so that the figures do not depend on the server's autovacuum.
//
// Run with the test servers up and the test odbc.ini active (see scripts/test.sh), after
// veskarin_browse_bench, e.g.
//     veskarin_window_start_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving
// The one-row database is made here: a login that may create databases (made by the test
// servers' login, which may create roles) and its database, reached through a data source
// of this benchmark's own odbc.ini, written beside the test one.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boxes/box_dialogue.h"
#include "boxes/recording_message_boxes.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/statement.h"
#include "tests/support/db_query.h"

extern char** environ;

namespace veskarin {
namespace {

constexpr const char* kOneRowLogin = "veskarin_start";
constexpr const char* kOneRowSource = "veskarin_pg_start";
constexpr const char* kPassword = "veskarin";

std::string BigSource() {
    const char* dsn = std::getenv("VESKARIN_BENCH_DSN");
    return dsn ? dsn : "veskarin_pg";
}

// The lines of section `dsn` of an odbc.ini, empty when it has none.
std::vector<std::string> SectionLines(const std::filesystem::path& file, const std::string& dsn) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + dsn + "]";
            continue;
        }
        if (inside && !line.empty()) lines.push_back(line);
    }
    return lines;
}

// Writes the user odbc.ini the one-row data source is in: the user's own sources and a copy
// of the big one's on the other database.  The driver manager reads ODBCINI once, so this
// runs before any connection.
std::filesystem::path WriteOdbcIni() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("veskarin_window_start_" + std::to_string(getpid()) + ".ini");
    std::ofstream ini(path);
    std::vector<std::string> source;
    const char* own = std::getenv("ODBCINI");
    if (own) {
        if (std::ifstream in(own); in) ini << in.rdbuf();
        ini.clear();  // an empty file sets failbit
        ini << "\n";
        source = SectionLines(own, BigSource());
    }
    if (source.empty()) {
        const char* sys = std::getenv("ODBCSYSINI");
        source = SectionLines(std::filesystem::path(sys ? sys : "/etc") / "odbc.ini", BigSource());
    }
    ini << "[" << kOneRowSource << "]\n";
    for (const std::string& line : source)
        ini << (line.rfind("Database=", 0) == 0 ? std::string("Database=") + kOneRowLogin : line)
            << "\n";
    ini.close();
    setenv("ODBCINI", path.c_str(), 1);
    return path;
}

std::filesystem::path g_odbcIni;

// The two databases, made ready once.
struct Databases {
    bool ok = false;
    std::string why;
    long stations = 0;

    Databases() {
        RecordingMessageBoxes boxes;
        DbConnection big;
        big.SetSettings(BigSource(), "veskarin", kPassword);
        long rows = 0;
        if (!big.Connect() || !test::QueryLong(big, "SELECT COUNT(*) FROM CALIBRATION", rows) ||
            !test::QueryLong(big, "SELECT COUNT(DISTINCT STA) FROM CALIBRATION", stations) ||
            rows != 1000000 || stations != 20000) {
            why = "run veskarin_browse_bench first: no table of its 1,000,000 rows";
            return;
        }
        // The big table as a server keeps one that has been there a while: vacuumed, so that
        // the station list is read from its index alone.  Just filled, the server reads the
        // whole table for it (here 150 ms instead of 95 ms) until its autovacuum has come by,
        // and the figure would tell when that was.
        if (!ExecuteOnce(big, "VACUUM CALIBRATION")) {
            why = "cannot vacuum the table of 1,000,000 rows";
            return;
        }
        // The login of the one-row database and the database (both may be left from before).
        ExecuteOnce(big, std::string("CREATE ROLE ") + kOneRowLogin + " LOGIN PASSWORD '" +
                             kPassword + "' CREATEDB");
        {
            DbConnection maker;
            maker.SetSettings(BigSource(), kOneRowLogin, kPassword);
            long exists = 0;
            if (!maker.Connect() ||
                !test::QueryLong(maker,
                                 std::string("SELECT COUNT(*) FROM pg_database WHERE datname='") +
                                     kOneRowLogin + "'",
                                 exists) ||
                (exists == 0 &&
                 !ExecuteOnce(maker, std::string("CREATE DATABASE ") + kOneRowLogin))) {
                why = "cannot make the one-row database";
                return;
            }
        }
        DbConnection one;
        one.SetSettings(kOneRowSource, kOneRowLogin, kPassword);
        long left = 0;
        if (const ConnectResult opened = one.Connect(); !opened) {
            why = "cannot connect to the one-row database";
            for (const Notice& n : ConnectNotices(one, opened)) why += ": " + n.text;
            return;
        }
        if (!CheckSchema(one, boxes) ||
            !ExecuteOnce(one, "DELETE FROM CALIBRATION") ||
            !ExecuteOnce(one,
                         "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,"
                         "SENS,ID_SENS,FREQ,ID_FREQ,SAC,LDDATE) VALUES('KZ','00','S00000','BHZ',"
                         "'2000-01-01 00:00:00','2001-01-01 00:00:00',0.001,1,1.0,0,"
                         "'ZEROS 3|POLES 5|-0.037 0.037|-0.037 -0.037|-251.3 0|-131 467.3|"
                         "-131 -467.3|CONSTANT 5.7e8','2020-01-01 00:00:00')") ||
            !test::QueryLong(one, "SELECT COUNT(*) FROM CALIBRATION", left) || left != 1) {
            why = "cannot fill the one-row database";
            return;
        }
        ok = true;
    }
};

Databases& Dbs() {
    static Databases databases;
    return databases;
}

// One start of the program on `dsn` as `user`; the time to its end, in seconds, or a
// negative figure when it did not end as the shown window ends it.
double StartOnce(const std::string& dsn, const std::string& user, double& childCpu) {
    // VESKARIN_BENCH_APP names another build of the program to time, for a comparison.
    const char* app = std::getenv("VESKARIN_BENCH_APP");
    if (!app) app = VESKARIN_APP;
    std::vector<std::string> args = {app, "odbc=" + dsn, "user=" + user,
                                     std::string("password=") + kPassword,
                                     // a fourth argument: the window connects from the command line
                                     "odbc=" + dsn};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, app, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    childCpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
               1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

bool Ready(benchmark::State& state) {
    if (Dbs().ok) return true;
    state.SkipWithError(Dbs().why.c_str());
    return false;
}

void BM_WindowStart(benchmark::State& state, bool million) {
    if (!Ready(state)) return;
    const std::string dsn = million ? BigSource() : kOneRowSource;
    const std::string user = million ? "veskarin" : kOneRowLogin;
    double cpu = 0;
    for (auto _ : state) {
        double childCpu = 0;
        const double took = StartOnce(dsn, user, childCpu);
        if (took < 0) {
            state.SkipWithError("the program did not end at its shown window");
            return;
        }
        state.SetIterationTime(took);
        cpu += childCpu;
    }
    state.counters["program_cpu_ms"] =
        benchmark::Counter(1e3 * cpu / state.iterations(), benchmark::Counter::kDefaults);
}

// A start on one row and one on the million rows in each iteration.
void BM_WindowStartPairs(benchmark::State& state) {
    if (!Ready(state)) return;
    double one = 0, million = 0;
    for (auto _ : state) {
        double cpu = 0;
        const double a = StartOnce(kOneRowSource, kOneRowLogin, cpu);
        const double b = StartOnce(BigSource(), "veskarin", cpu);
        if (a < 0 || b < 0) {
            state.SkipWithError("the program did not end at its shown window");
            return;
        }
        state.SetIterationTime(a + b);
        one += a;
        million += b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["one_row_ms"] = 1e3 * one / n;
    state.counters["million_ms"] = 1e3 * million / n;
    state.counters["ratio"] = million / one;
}

}  // namespace
}  // namespace veskarin

int main(int argc, char** argv) {
    using namespace veskarin;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("VESKARIN_EXIT_WHEN_SHOWN", "1", 1);
    g_odbcIni = WriteOdbcIni();
    benchmark::RegisterBenchmark("BM_WindowStart/rows:1", BM_WindowStart, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WindowStart/rows:1000000", BM_WindowStart, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WindowStartPairs", BM_WindowStartPairs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(g_odbcIni);
    return 0;
}
