#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "boxes/box_dialogue.h"
#include "db/diagnostics.h"
#include "db/handle.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "formats/arguments.h"
#include "tests/db/test_databases.h"
#include "tests/support/db_query.h"

namespace veskarin::test {
namespace {

constexpr const char* kRefusalPrefix =
    "При попытке подключения к базе данных произошла ошибка:\r\n";

// A refused connection shows nothing itself; its error, shown as the callers show it, is one
// box with the driver's message under the lead and the caption of the settings' source.
void ExpectRefusal(const DbConnection& db, const ConnectResult& result,
                   RecordingMessageBoxes& boxes, const char* caption) {
    EXPECT_FALSE(result);
    ASSERT_TRUE(result.refusal.has_value());
    EXPECT_FALSE(result.refusal->message().empty()) << "no driver message";
    EXPECT_EQ(result.refusal->state().size(), 5u) << "the driver's SQLSTATE is kept";
    EXPECT_TRUE(boxes.boxes.empty()) << "the connection showed a box itself";
    ShowNotices(boxes, ConnectNotices(db, result));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const RecordedBox& box = boxes.boxes[0];
    EXPECT_EQ(box.text.rfind(kRefusalPrefix, 0), 0u) << box.text;
    EXPECT_GT(box.text.size(), std::string(kRefusalPrefix).size()) << "no driver message";
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(box.buttons(), MB_OK);
}

TEST(Connection, UnknownDataSourceIsReportedWithTheDriverManagersMessage) {
    RecordingMessageBoxes boxes;
    DbConnection db;
    db.SetSettings("no_such_source", "u", "p");
    ExpectRefusal(db, db.Connect(), boxes, "Ошибка при подключении к базе данных (файл KVQ.ini)");
    // The refusal released what the attempt had allocated.
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.Dbc() == SQL_NULL_HDBC);
    EXPECT_TRUE(db.Env() == SQL_NULL_HENV);
    db.Disconnect();  // harmless without a connection
    EXPECT_FALSE(db.IsOpen());
}

TEST(Connection, SettingsAreCutTo63Characters) {
    RecordingMessageBoxes boxes;
    DbConnection db;
    db.SetSettings(std::string(100, 'd'), std::string(64, 'u'), "p");
    EXPECT_EQ(std::string(db.m_szDSN), std::string(63, 'd'));
    EXPECT_EQ(std::string(db.m_szUser), std::string(63, 'u'));
}

TEST(Connection, WithoutConnectionEveryOperationFailsQuietly) {
    RecordingMessageBoxes boxes;
    DbConnection db;
    EXPECT_FALSE(db.TableExists("CALIBRATION"));
    EXPECT_FALSE(db.ColumnExists("CALIBRATION", "SAC"));
    Statement stmt(db);
    EXPECT_FALSE(stmt.ok());
    EXPECT_FALSE(stmt.ExecDirect("SELECT 1"));
    EXPECT_TRUE(boxes.boxes.empty());
}

using ConnectionTest = EngineTest;

TEST_P(ConnectionTest, ConnectsAndAnswersCatalogQuestions) {
    ConnectUnderTest();
    Exec("CREATE TABLE ID_FREQ(ID_FREQ INT NOT NULL,FREQ_UNITS VARCHAR(50) NOT NULL)");
    Exec("CREATE VIEW CALIBRATION_VIEW AS SELECT ID_FREQ FROM ID_FREQ");
    EXPECT_TRUE(db.TableExists("ID_FREQ"));
    EXPECT_TRUE(db.TableExists("CALIBRATION_VIEW")) << "a view is listed too";
    EXPECT_FALSE(db.TableExists("CALIBRATION"));
    EXPECT_TRUE(db.ColumnExists("ID_FREQ", "FREQ_UNITS"));
    EXPECT_FALSE(db.ColumnExists("ID_FREQ", "LCODE"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(ConnectionTest, AFailedConnectClosesTheConnectionAndTheNextConnectWorks) {
    ConnectUnderTest();
    if (engine().kind == DBMS_SQLITE) {
        // A file database has no password to refuse; an unknown source stands in.
        db.SetSettings("no_such_source", "", "");
    } else {
        db.SetSettings(engine().dsn, engine().user, "wrong password");
    }
    db.m_bLocalSettingsFile = true;
    ExpectRefusal(db, db.Connect(), boxes,
                  "Ошибка при подключении к базе данных (файл Veskarin.ini)");
    // Neither the refused attempt nor the connection open before it is left.
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.Env() == SQL_NULL_HENV);
    Statement stmt(db);
    EXPECT_FALSE(stmt.ok());
    ConnectUnderTest();
    long one = 0;
    EXPECT_TRUE(QueryLong(db, "SELECT 1", one));
    EXPECT_EQ(one, 1);
}

// A connection closed inside a unit of work leaves nothing of it: the unit is rolled back
// and the connection really closed, so the next connection of the process neither sees its
// row nor waits for its locks (SQLite refuses to close a connection with an open unit, and
// such a connection stayed behind with the file's write lock).
TEST_P(ConnectionTest, ClosingInsideAUnitRollsItBackAndReleasesItsLocks) {
    CreateSchema();
    ConnectUnderTest();
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(db.Dbc(), SQL_ATTR_AUTOCOMMIT,
                                                reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                                SQL_IS_UINTEGER)));
    const std::string insert =
        "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE) "
        "VALUES('XX','00','ABC','BHZ',{ts '2001-01-01 00:00:00'})";
    std::string error;
    ASSERT_TRUE(ExecuteOnce(db, insert, &error)) << error;
    db.Disconnect();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 0);
    EXPECT_TRUE(ExecuteOnce(admin, insert, &error)) << error;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 1);
}

TEST_P(ConnectionTest, LongDiagnosticIsCutTo1023Characters) {
    ConnectUnderTest();
    Statement stmt(db);
    ASSERT_TRUE(stmt.ok());
    EXPECT_FALSE(stmt.ExecDirect("SELECT * FROM T" + std::string(3000, 'x')));
    const std::string message = stmt.Diagnostic();
    EXPECT_FALSE(message.empty());
    EXPECT_LE(message.size(), 1023u);
}

TEST_P(ConnectionTest, EveryTestServerHoldsTheLocksOfSeveralChannelsInOneUnit) {
    // The servers of the test script (PostgreSQL, a MariaDB of 10.0.2 or later, SQLite's
    // write lock) all do; a unit of several channels then takes one commit on each.
    ConnectUnderTest();
    EXPECT_TRUE(db.LocksSeveralChannels());
    db.Disconnect();
    ConnectUnderTest();
    EXPECT_TRUE(db.LocksSeveralChannels()) << "asked again on the next connection";
}

// What the driver options of the connection give each engine, however it was opened: on
// PostgreSQL a failed statement ends its unit (the server refuses the rest until it is rolled
// back, no statement of it is kept); on SQLite a write behind another session's lock waits
// the connection's own lock wait, not the data source's Timeout (5 s in the test script's).
TEST_P(ConnectionTest, TheDriverOptionsHoldOnTheConnectionOpened) {
    CreateSchema();
    const std::string insert =
        "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE) "
        "VALUES('XX','00','ABC','BHZ',{ts '2001-01-01 00:00:00'})";
    if (engine().kind == DBMS_POSTGRESQL) {
        ConnectUnderTest();
        ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(
            db.Dbc(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
            SQL_IS_UINTEGER)));
        std::string error;
        ASSERT_TRUE(ExecuteOnce(db, insert, &error)) << error;
        EXPECT_FALSE(ExecuteOnce(db, "SELECT NOSUCHCOLUMN FROM CALIBRATION"));
        EXPECT_FALSE(ExecuteOnce(db, "UPDATE CALIBRATION SET SENS=2", &error))
            << "a statement after the failed one ran in the same unit";
        SQLEndTran(SQL_HANDLE_DBC, db.Dbc(), SQL_COMMIT);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 0)
            << "the row the unit wrote before its failed statement was kept";
    } else if (engine().kind == DBMS_SQLITE) {
        db.m_nLockWaitSeconds = 1;
        ConnectUnderTest();
        Transaction other(admin);
        ASSERT_TRUE(other.started());
        Exec(insert);
        const auto began = std::chrono::steady_clock::now();
        EXPECT_FALSE(ExecuteOnce(db, insert));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        other.Rollback();
        EXPECT_GE(seconds, 0.5) << "the write did not wait for the lock";
        EXPECT_LT(seconds, 4.0) << "the write waited the data source's Timeout";
    } else {
        GTEST_SKIP() << "MariaDB's driver is opened with no options of the program's";
    }
}

VESKARIN_ON_ALL_ENGINES(ConnectionTest);

class ServerConnectionTest : public EngineTest {};

TEST_P(ServerConnectionTest, ALongPasswordIsPassedWhole) {
    // The test script's login veskarin_long has a password of 100 characters.
    const std::string longPassword(100, 'p');
    db.SetSettings(engine().dsn, "veskarin_long", longPassword);
    EXPECT_EQ(db.m_szPassword, longPassword);
    const ConnectResult connected = db.Connect();
    EXPECT_TRUE(connected) << RefusalText(connected);
}

// A login the server refuses is told in the very words the driver manager gives for it on
// SQLConnect (with its "[unixODBC]" lead), however the connection was first tried.
TEST_P(ServerConnectionTest, ARefusedLoginIsToldAsSQLConnectTellsIt) {
    OdbcHandle<SQL_HANDLE_ENV> env;
    ASSERT_EQ(AllocateOdbc3Environment(env), OpenResult::Opened);
    OdbcHandle<SQL_HANDLE_DBC> dbc;
    ASSERT_TRUE(dbc.allocate(env.get()));
    std::string dsn = engine().dsn, user = engine().user, password = "wrong password";
    auto text = [](std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); };
    ASSERT_EQ(SQLConnect(dbc.get(), text(dsn), SQL_NTS, text(user), SQL_NTS, text(password),
                         SQL_NTS),
              SQL_ERROR);
    const DiagnosticRecord expected = FirstDiagnostic(SQL_HANDLE_DBC, dbc.get());
    ASSERT_FALSE(expected.text.empty());

    db.SetSettings(dsn, user, password);
    const ConnectResult refused = db.Connect();
    EXPECT_FALSE(refused);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_EQ(refused.refusal->message(), expected.text);
    EXPECT_EQ(refused.refusal->state(), expected.state);
    EXPECT_FALSE(db.IsOpen());
}

VESKARIN_ON_SERVER_ENGINES(ServerConnectionTest);

// Data sources that point at a port where no server listens: a stopped server.
TEST(Connection, StoppedServerIsReported) {
    for (const char* dsn : {"veskarin_pg_down", "veskarin_maria_down"}) {
        SCOPED_TRACE(dsn);
        RecordingMessageBoxes boxes;
        DbConnection db;
        db.SetSettings(dsn, "veskarin", "veskarin");
        ExpectRefusal(db, db.Connect(), boxes,
                      "Ошибка при подключении к базе данных (файл KVQ.ini)");
        EXPECT_FALSE(db.IsOpen());
    }
}

// A server that takes the connection and never answers (hung, or behind a link that drops
// everything) is waited for once, its connect timeout (2 s in the data source), not once for
// each way the program knows to connect.
TEST(Connection, AServerThatNeverAnswersIsWaitedForOnce) {
    const char* port = std::getenv("VESKARIN_TEST_PG_SILENT_PORT");
    if (!port) GTEST_SKIP() << "run by scripts/test.sh";
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int reuse = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 16), 0);  // connections wait there, never accepted
    RecordingMessageBoxes boxes;
    DbConnection db;
    // (A login without a password, which is tried by the connection string first.)
    db.SetSettings("veskarin_pg_silent", "veskarin", "");
    const auto began = std::chrono::steady_clock::now();
    const ConnectResult refused = db.Connect();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ::close(listener);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_GE(seconds, 1.5) << "the connect did not wait for the server";
    EXPECT_LT(seconds, 3.5) << "the server was waited for twice";
}

// The connection arguments as the window, its first start and the companion all read them:
// the names in any letter case, the value all after "=", the later of two winning, and every
// other argument left where it stood.
TEST(ConnectionArguments, AreReadAlikeForEveryCaller) {
    using Args = std::vector<std::string>;
    using Given = std::optional<std::string>;
    const struct {
        Args args;
        Given dataSource, user, password;
        Args rest;
    } cases[] = {
        {{"odbc=ABC", "user=u", "password=p", "STA"}, "ABC", "u", "p", {"STA"}},
        {{"ODBC=Abc", "User=U", "PASSWORD=a=b c"}, "Abc", "U", "a=b c", {}},
        {{"odbc=", "user="}, "", "", std::nullopt, {}},
        {{"odbc=A", "STA:BHZ", "odbc=B", "user=x", "user=y"}, "B", "y", std::nullopt, {"STA:BHZ"}},
        {{"odbc", "xodbc=A", "--dsn", "passwd=p", "user:u", " user=u"},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"odbc", "xodbc=A", "--dsn", "passwd=p", "user:u", " user=u"}},
        {{}, std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
        const ConnectionArguments expected{c.dataSource, c.user, c.password};
        EXPECT_EQ(ReadConnectionArguments(c.args), expected);
        Args taken = c.args;
        EXPECT_EQ(TakeConnectionArguments(taken), expected);
        EXPECT_EQ(taken, c.rest);
        for (const std::string& arg : c.args)
            EXPECT_EQ(IsConnectionArgument(arg),
                      std::find(c.rest.begin(), c.rest.end(), arg) == c.rest.end())
                << arg;
    }
}

// The password leaves the process list: its value becomes "x"s of the same length, in any
// letter case of the name, and nothing else changes.
TEST(ConnectionArguments, ThePasswordIsWipedInPlace) {
    std::string args[] = {"password=program", "PassWord=s3cret", "password=", "user=password=u",
                          "odbc=A"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    WipePasswordArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(args[0], "password=program") << "the program's own name is left";
    EXPECT_EQ(args[1], "PassWord=xxxxxx");
    EXPECT_EQ(args[2], "password=");
    EXPECT_EQ(args[3], "user=password=u");
    EXPECT_EQ(args[4], "odbc=A");
}

}  // namespace
}  // namespace veskarin::test
