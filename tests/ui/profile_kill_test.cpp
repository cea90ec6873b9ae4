// A writer of a settings file killed at any moment leaves the old file or the new one, never
// a part of either.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "settings/profile_file.h"
#include "tests/ui/ui_test_support.h"

namespace veskarin::test {
namespace {

TEST(ProfileFileKilled, LeavesTheOldFileOrTheNewNeverAPart) {
    TempDir dir;
    const std::string path = dir / "Veskarin.ini";
    const std::string keep(20000, 'k');  // a large neighbour makes every write take a while
    ASSERT_TRUE(WritePrivateProfileString("DATABASE", "ODBC", "start", path));
    ASSERT_TRUE(WritePrivateProfileString("OTHER", "KEEP", keep, path));

    std::mt19937 random(12345);
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE(trial);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                WritePrivateProfileString("DATABASE", "ODBC",
                                          "source-" + std::to_string(i) + std::string(i % 500, 'x'),
                                          path);
        }
        ::usleep(std::uniform_int_distribution<int>(1000, 30000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::string odbc = GetPrivateProfileString("DATABASE", "ODBC", "", path);
        ASSERT_TRUE(odbc == "start" || odbc.rfind("source-", 0) == 0) << odbc;
        if (odbc != "start") {
            const int n = std::stoi(odbc.substr(7));
            EXPECT_EQ(odbc, "source-" + std::to_string(n) + std::string(n % 500, 'x'));
        }
        EXPECT_EQ(GetPrivateProfileString("OTHER", "KEEP", "", path), keep);
    }
}

}  // namespace
}  // namespace veskarin::test
