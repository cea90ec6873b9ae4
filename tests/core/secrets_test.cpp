// The password as other processes of the machine could see it: in the process list of a
// program that is running, in a core dump of it, and in a password file others may read.
// Each program is started for real and made to wait where it would wait for a slow server
// (the window program on its display, the companion on its database), then looked at from
// outside through /proc.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/test_files.h"

namespace {

namespace fs = std::filesystem;
using veskarin::test::ReadFile;
using veskarin::test::WriteFile;

// A loopback port that takes connections and never answers them: the kernel completes the
// connection, the program's request waits.  `port` 0 takes any free one.
class SilentServer {
public:
    explicit SilentServer(int port = 0) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, 8) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    bool Listening() const { return fd_ >= 0; }
    int Port() const { return port_; }
    // True once a connection waits to be taken, within `seconds`.
    bool Called(int seconds) const {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, seconds * 1000) == 1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A program started with `args` and `env` added to the environment, in `dir`, with the core
// size limit raised as far as it goes (so that only the program itself can turn dumps off).
class Started {
public:
    Started(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& env, const std::string& dir) {
        pid_ = fork();
        if (pid_ != 0) return;
        if (chdir(dir.c_str()) != 0) _exit(127);
        rlimit most{};
        getrlimit(RLIMIT_CORE, &most);
        most.rlim_cur = most.rlim_max;
        setrlimit(RLIMIT_CORE, &most);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        // Nothing on the terminal: the program's messages are not the test's.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ~Started() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }
    // The words of /proc/PID/cmdline.
    std::vector<std::string> CommandLine() const {
        const std::string raw = ReadFile("/proc/" + std::to_string(pid_) + "/cmdline");
        std::vector<std::string> words;
        for (std::size_t at = 0; at < raw.size();) {
            const std::size_t end = raw.find('\0', at);
            words.push_back(raw.substr(at, end - at));
            at = end == std::string::npos ? raw.size() : end + 1;
        }
        return words;
    }
    // The "Max core file size" line of /proc/PID/limits.
    std::string CoreLimit() const {
        const std::string limits = ReadFile("/proc/" + std::to_string(pid_) + "/limits");
        const std::size_t at = limits.find("Max core file size");
        return at == std::string::npos ? std::string() : limits.substr(at, limits.find('\n', at) - at);
    }
    // How many times `text` stands in the program's memory; none when other processes cannot
    // read it at all.
    int CopiesInMemory(const std::string& text) const {
        const std::string proc = "/proc/" + std::to_string(pid_);
        const int mem = open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
        if (mem < 0) return 0;
        std::istringstream maps(ReadFile(proc + "/maps"));
        int copies = 0;
        std::string line;
        while (std::getline(maps, line)) {
            unsigned long from = 0, to = 0;
            char readable = '-';
            if (std::sscanf(line.c_str(), "%lx-%lx %c", &from, &to, &readable) != 3 ||
                readable != 'r')
                continue;
            std::string region(to - from, '\0');
            const ssize_t n = pread(mem, region.data(), region.size(), static_cast<off_t>(from));
            if (n <= 0) continue;
            region.resize(static_cast<std::size_t>(n));
            for (std::size_t at = region.find(text); at != std::string::npos;
                 at = region.find(text, at + 1))
                ++copies;
        }
        close(mem);
        return copies;
    }
    // Ends the program with SIGQUIT, whose default action is a core dump; true when the
    // kernel reports that a dump was made.
    bool QuitDumpedCore() {
        kill(pid_, SIGQUIT);
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return WIFSIGNALED(status) && WCOREDUMP(status);
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// A fresh folder for one case.
std::string CaseDir(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("veskarin_secrets_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// ODBC files that give the data source "Silent", a PostgreSQL server on `port`.
std::vector<std::string> SilentDataSource(const std::string& dir, int port) {
    std::string driver;
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so",
                            "/usr/lib/aarch64-linux-gnu/odbc/psqlodbca.so"})
        if (fs::exists(lib)) driver = lib;
    WriteFile(dir + "/odbcinst.ini", "[PostgreSQL ANSI]\nDriver=" + driver + "\n");
    WriteFile(dir + "/odbc.ini", "[Silent]\nDriver=PostgreSQL ANSI\nServername=127.0.0.1\nPort=" +
                                     std::to_string(port) + "\nDatabase=none\n");
    return {"ODBCSYSINI=" + dir, "ODBCINI=" + dir + "/odbc.ini"};
}

const std::string kPassword = "Veskarin-Secret-" + std::string(40, 'q');

// Both programs, each waiting where a slow server keeps it, show the password to nobody: the
// process list has "x"s in its place, the core size limit is 0 and the end by SIGQUIT leaves
// no core behind.
TEST(Secrets, AWaitingProgramShowsThePasswordNowhere) {
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        bool display;  // waits on its display; else on its database
    } cases[] = {
        {"window", VESKARIN_WINDOW_PROGRAM, {"odbc=Silent", "user=u", "PASSWORD=" + kPassword}, true},
        {"companion", VESKARIN_CLI, {"list", "odbc=Silent", "user=u", "password=" + kPassword}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = CaseDir(c.name);
        std::optional<SilentServer> server;
        std::vector<std::string> env;
        if (c.display) {
            // An X display N answers on TCP port 6000 + N; the first free one is taken.
            for (int display = 40; display < 100 && !(server && server->Listening()); ++display) {
                server.emplace(6000 + display);
                env = {"QT_QPA_PLATFORM=xcb", "DISPLAY=127.0.0.1:" + std::to_string(display)};
            }
        } else {
            server.emplace();
            env = SilentDataSource(dir, server->Port());
        }
        ASSERT_TRUE(server->Listening());
        Started program(c.program, c.args, env, dir);
        ASSERT_TRUE(server->Called(20)) << "the program never called its server";

        std::vector<std::string> expected{c.program};
        expected.insert(expected.end(), c.args.begin(), c.args.end());
        expected.back() = expected.back().substr(0, 9) + std::string(kPassword.size(), 'x');
        EXPECT_EQ(program.CommandLine(), expected);
        EXPECT_EQ(ReadFile("/proc/" + std::to_string(program.Pid()) + "/cmdline").find("Secret"),
                  std::string::npos);
        if (!c.display) {
            // While it connects: the argument list main took, the connection's own copy, and
            // the driver's two (its settings and its client library's); every other copy the
            // companion made on the way is wiped.
            EXPECT_LE(program.CopiesInMemory(kPassword), 4);
        }
        const std::string limit = program.CoreLimit();
        EXPECT_NE(limit.find(" 0 "), std::string::npos) << limit;
        EXPECT_FALSE(program.QuitDumpedCore());
        bool core = false;
        for (const auto& entry : fs::directory_iterator(dir))
            core = core || entry.path().filename().string().rfind("core", 0) == 0;
        EXPECT_FALSE(core) << "a core file was written in " << dir;
        fs::remove_all(dir);
    }
}

}  // namespace
