// The companion's password from a file (--password-file) against the servers that check
// passwords: the first line is the password, a wrong one is refused as on the command line,
// and the file wins over the environment.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/db_commands.h"
#include "settings/connection_settings.h"
#include "settings/system_dirs.h"
#include "tests/core/test_files.h"
#include "tests/db/companion_fixture.h"
#include "tests/db/test_databases.h"

namespace veskarin::test {
namespace {

namespace fs = std::filesystem;

class CliPasswordTest : public CompanionEngineTest {
protected:
    void TearDown() override {
        unsetenv("VESKARIN_PASSWORD");
        CompanionEngineTest::TearDown();
    }
    // A password file of mode 0600 holding `content`.
    std::string PasswordFile(const std::string& content) {
        const std::string path = dir + "/password";
        WriteFile(path, content);
        chmod(path.c_str(), 0600);
        return path;
    }
    struct Outcome {
        int status;
        std::string err;
    };
    // `list` of the companion in this process, connecting with `connection`; its stderr kept.
    Outcome List(std::vector<std::string> connection, bool named = true) {
        const std::string errors = dir + "/stderr";
        std::fflush(stderr);
        const int saved = dup(2);
        const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        close(file);
        std::vector<std::string> args;
        if (named) args = {"--dsn", engine().dsn, "--user", engine().user};
        args.insert(args.end(), connection.begin(), connection.end());
        const int status = cli::FindDbCommand("list")->run(args);
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        return {status, ReadFile(errors)};
    }
};

TEST_P(CliPasswordTest, TheFirstLineIsThePasswordAndAWrongOneIsRefusedAsOnTheCommandLine) {
    const std::string right = engine().password;
    unsetenv("VESKARIN_PASSWORD");
    const Outcome wrongOnCommandLine = List({"password=" + right + "-wrong"});
    ASSERT_EQ(wrongOnCommandLine.status, cli::kExitDatabase);
    ASSERT_FALSE(wrongOnCommandLine.err.empty());

    // Refused: the server's refusal of a wrong password, the very message password= gets
    // (an empty password is refused in words of its own by MariaDB).
    enum Expect { Accepted, RefusedAsWrong, Refused };
    struct Case {
        const char* what;
        std::string content;
        Expect expect;
    } cases[] = {
        {"line end", right + "\n", Accepted},
        {"CR LF line end", right + "\r\n", Accepted},
        {"no line end", right, Accepted},
        {"a second line", right + "\nnot the password\n", Accepted},
        {"another password", right + "-wrong\n", RefusedAsWrong},
        {"a space after it", right + " \n", Refused},
        {"an empty first line", "\n" + right + "\n", Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = List({"--password-file", PasswordFile(c.content)});
        if (c.expect == Accepted) {
            EXPECT_EQ(o.status, cli::kExitOk) << o.err;
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_EQ(o.status, cli::kExitDatabase) << o.err;
            if (c.expect == RefusedAsWrong) {
                EXPECT_EQ(o.err, wrongOnCommandLine.err);
            }
        }
    }

    // The file is read before the environment is looked at.
    setenv("VESKARIN_PASSWORD", (right + "-wrong").c_str(), 1);
    EXPECT_EQ(List({"--password-file", PasswordFile(right + "\n")}).status, cli::kExitOk);
    setenv("VESKARIN_PASSWORD", right.c_str(), 1);
    EXPECT_EQ(List({"--password-file", PasswordFile(right + "-wrong\n")}).status,
              cli::kExitDatabase);
}

// With no data source given, the companion connects with the settings file the window
// reads: the working folder's Veskarin.ini, or the user's own where the folder has none, its
// protected password unprotected; a user or password given still wins.
TEST_P(CliPasswordTest, WithoutADataSourceTheWindowsSettingsFileConnects) {
    unsetenv("VESKARIN_PASSWORD");
    const std::string right = engine().password;
    const std::string folder = dir + "/work", config = dir + "/config";
    fs::create_directories(folder);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string before = CurrentDirectory();
    SetCurrentDirectory(folder);
    struct Case {
        const char* what;
        const char* file;  // "folder", "user" or none
        std::string password;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"the working folder's file", "folder", right, {}, cli::kExitOk},
        {"the user's own file", "user", right, {}, cli::kExitOk},
        {"the file's wrong password", "user", right + "-wrong", {}, cli::kExitDatabase},
        {"a password given wins", "user", right + "-wrong", {"password=" + right}, cli::kExitOk},
        {"no file", nullptr, right, {}, cli::kExitUsage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        fs::remove(folder + "/Veskarin.ini");
        if (c.file) {
            const std::string path = std::string(c.file) == "folder" ? folder + "/Veskarin.ini"
                                                                     : UserIniPath();
            ASSERT_TRUE(WriteConnectionSettings(path, true, engine().dsn, engine().user,
                                                c.password));
            EXPECT_NE(ReadFile(path).find("PASSWORD=enc1:"), std::string::npos) << "kept protected";
        }
        const Outcome o = List(c.args, false);
        EXPECT_EQ(o.status, c.status) << o.err;
    }
    SetCurrentDirectory(before);
    unsetenv("XDG_CONFIG_HOME");
}

INSTANTIATE_TEST_SUITE_P(Server, CliPasswordTest, ::testing::ValuesIn(ServerEngines()),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace veskarin::test
