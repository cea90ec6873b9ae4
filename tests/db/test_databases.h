#pragma once
// The test databases: one data source per engine, written by scripts/test.sh, and a fixture
// that gives each test case a clean database on the engine it runs on.  A database that
// cannot be reached fails the test; it is never skipped.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "boxes/recording_message_boxes.h"
#include "db/connection.h"

namespace veskarin::test {

struct Engine {
    const char* name;  // PostgreSQL, MariaDB, SQLite: part of every test's name
    const char* dsn;
    const char* user;
    const char* password;
    DbmsKind kind;
    const char* limitedUser;  // a second login the tests grant only some rights to
};

// Test names show the engine, not its bytes.
inline void PrintTo(const Engine& engine, std::ostream* os) { *os << engine.name; }

// The three engines of the test script.
const std::vector<Engine>& Engines();

// The engines that run as a server process (PostgreSQL, MariaDB).
const std::vector<Engine>& ServerEngines();

// The tables the program makes, dropped before each test.
void DropProgramTables(DbConnection& admin);

// Opens `db` on the engine with the given settings; the refusal, if any, is in the result.
ConnectResult ConnectTo(DbConnection& db, const Engine& engine);
// The driver's message of a refused connection, for a failing test's output.
std::string RefusalText(const ConnectResult& result);

class EngineTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    const Engine& engine() const { return GetParam(); }
    // Runs SQL on the fixture's second connection (autocommit), failing the test on error.
    void Exec(const std::string& sql);
    // Runs SQL that may fail; returns whether it succeeded.
    bool TryExec(const std::string& sql);
    // The first column of the first row as a number (COUNT(*) and such).
    long Count(const std::string& sql);
    // Every row of a query as text columns joined by '|', for comparing table contents.
    std::vector<std::string> Rows(const std::string& sql) { return Rows(admin, sql); }
    // The same on another connection.
    std::vector<std::string> Rows(const DbConnection& on, const std::string& sql);
    // Creates the program's four tables as the schema check does, answering Yes.
    void CreateSchema();
    // The server's number for the session of `connection` (PostgreSQL, MariaDB).
    long SessionOf(const DbConnection& connection);
    // Ends that session from the fixture's own connection, as a lost network or a stopped
    // server would.
    void EndSession(long session);
    // Ends every session of the test login but the fixture's own, as a restart of the server
    // would (the companion's own connection among them).
    void EndOtherSessions();
    // Connects `db` (the connection under test) and fails the test if it cannot.
    void ConnectUnderTest();

    RecordingMessageBoxes boxes;  // the boxes the code under test shows
    DbConnection db;              // the connection under test (not yet connected)
    RecordingMessageBoxes adminBoxes;
    DbConnection admin;  // the fixture's own connection
};

// An engine's database with the program's four tables, and the connection under test open.
class SchemaEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (HasFatalFailure()) return;
        CreateSchema();
        if (HasFatalFailure()) return;
        ConnectUnderTest();
    }
};

// Instantiates a suite of EngineTest cases once per engine, named after the engine.
#define VESKARIN_ON_ALL_ENGINES(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(::veskarin::test::Engines()), \
                             [](const ::testing::TestParamInfo<::veskarin::test::Engine>& i) { \
                                 return std::string(i.param.name);                             \
                             })

#define VESKARIN_ON_SERVER_ENGINES(Suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(Servers, Suite,                                                   \
                             ::testing::ValuesIn(::veskarin::test::ServerEngines()),           \
                             [](const ::testing::TestParamInfo<::veskarin::test::Engine>& i) { \
                                 return std::string(i.param.name);                             \
                             })

}  // namespace veskarin::test
