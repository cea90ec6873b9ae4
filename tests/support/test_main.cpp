// The main of every test program: the tests run with a temporary folder of this process
// alone (::testing::TempDir(), through TEST_TMPDIR), so test programs that run side by side
// never meet in each other's files.  The folder is open to every user, as /tmp is, and is
// removed when the tests end.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* given = std::getenv("TEST_TMPDIR");
    std::string own;
    if (!given || !*given) {
        char pattern[] = "/tmp/veskarin-tests-XXXXXX";
        if (::mkdtemp(pattern)) {
            own = pattern;
            ::chmod(own.c_str(), 01777);
            ::setenv("TEST_TMPDIR", (own + "/").c_str(), 1);
        }
    }
    const int result = RUN_ALL_TESTS();
    if (!own.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(own, ignored);
    }
    return result;
}
