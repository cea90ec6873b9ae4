#pragma once
// A private ODBC configuration for a window test program: a SQLite3 driver and a few data
// sources, system and user, each on a database file of its own in a temporary folder.  The
// driver manager reads its configuration paths once per process, so the sandbox is made on
// first use, before any ODBC call, and lasts as long as the program.
//
// System sources, in this order: "ABC", "abd", "Bad" (a driver that does not exist),
// "Sys (User DSN)"; user sources: "ab", "Local".

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ui/ui_test_support.h"

namespace veskarin::test {

// The SQLite3 ODBC driver of this machine's architecture.
inline std::string SqliteDriverPath() {
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib")) {
        const auto candidate = entry.path() / "odbc/libsqlite3odbc.so";
        if (std::filesystem::exists(candidate)) return candidate.string();
    }
    return "libsqlite3odbc.so";
}

class OdbcSandbox {
public:
    static OdbcSandbox& Get() {
        static OdbcSandbox sandbox;
        return sandbox;
    }

    const std::filesystem::path& dir() const { return m_dir.path(); }
    std::string userIni() const { return m_dir / "user.odbc.ini"; }
    std::string systemIni() const { return m_dir / "odbc.ini"; }
    std::string database(const std::string& dsn) const { return m_dir / ("db-" + dsn + ".db"); }

    // Every database file removed: the next connection finds an empty database.
    void ResetDatabases() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir())) {
            if (entry.path().extension() == ".db") std::filesystem::remove(entry.path());
        }
    }

private:
    OdbcSandbox() {
        const std::string lib = SqliteDriverPath();
        WriteFile(m_dir / "odbcinst.ini",
                  "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" + lib + "\n");
        auto source = [&](const std::string& name) {
            return "[" + name + "]\nDriver=SQLite3\nDatabase=" + database(name) +
                   "\nTimeout=2000\n\n";
        };
        WriteFile(systemIni(), source("ABC") + source("abd") +
                                   "[Bad]\nDriver=NoSuchDriver\nDatabase=x\n\n" +
                                   source("Sys (User DSN)"));
        WriteFile(userIni(), source("ab") + source("Local"));
        setenv("ODBCSYSINI", m_dir.path().c_str(), 1);
        setenv("ODBCINI", userIni().c_str(), 1);
    }
    TempDir m_dir;
};

}  // namespace veskarin::test
