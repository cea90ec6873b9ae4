#pragma once
// The companion's database commands run in this process against an engine's database with
// the program's tables, beside a folder of the case's own files.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/db_commands.h"
#include "tests/db/test_databases.h"

namespace veskarin::test {

class CompanionEngineTest : public SchemaEngineTest {
protected:
    void SetUp() override {
        SchemaEngineTest::SetUp();
        char pattern[] = "/tmp/veskarin-cli-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        SchemaEngineTest::TearDown();
    }
    // Writes `content` as the file `name` of the case's folder; its path.
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = (std::filesystem::path(dir) / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Runs a command of the companion with the engine's connection (--dsn, --user, and the
    // password in VESKARIN_PASSWORD).
    int Run(const std::string& command, std::vector<std::string> args) {
        setenv("VESKARIN_PASSWORD", engine().password, 1);
        args.insert(args.begin(), {"--dsn", engine().dsn, "--user", engine().user});
        return cli::FindDbCommand(command)->run(args);
    }

    std::string dir;  // the case's folder, removed after it
};

}  // namespace veskarin::test
