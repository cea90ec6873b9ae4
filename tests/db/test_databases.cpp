#include "tests/db/test_databases.h"

#include <sql.h>
#include <sqlext.h>

#include "boxes/box_dialogue.h"
#include "db/schema.h"
#include "db/statement.h"
#include "tests/support/db_query.h"

namespace veskarin::test {

const std::vector<Engine>& Engines() {
    static const std::vector<Engine> engines = {
        {"PostgreSQL", "veskarin_pg", "veskarin", "veskarin", DBMS_POSTGRESQL, "veskarin_limited"},
        {"MariaDB", "veskarin_maria", "veskarin", "veskarin", DBMS_MYSQL, "veskarin_limited"},
        {"SQLite", "veskarin_sqlite", "", "", DBMS_SQLITE, ""},
    };
    return engines;
}

const std::vector<Engine>& ServerEngines() {
    static const std::vector<Engine> engines(Engines().begin(), Engines().begin() + 2);
    return engines;
}

ConnectResult ConnectTo(DbConnection& db, const Engine& engine) {
    db.SetSettings(engine.dsn, engine.user, engine.password);
    return db.Connect();
}

std::string RefusalText(const ConnectResult& result) {
    return result.refusal ? result.refusal->OperatorText() : std::string();
}

void DropProgramTables(DbConnection& admin) {
    for (const char* view : {"CALIBRATION_VIEW"})
        ExecuteOnce(admin, std::string("DROP VIEW IF EXISTS ") + view);
    for (const char* table : {"CALIBRATION", "TMP_CALIBRATION", "SITECHAN", "ID_FREQ", "ID_SENS"})
        ExecuteOnce(admin, std::string("DROP TABLE IF EXISTS ") + table);
}

void EngineTest::SetUp() {
    const ConnectResult connected = ConnectTo(admin, engine());
    ASSERT_TRUE(connected) << "cannot reach the " << engine().name << " test database (data source "
                           << engine().dsn << "); run the tests through scripts/test.sh: "
                           << RefusalText(connected);
    DropProgramTables(admin);
}

void EngineTest::TearDown() {
    db.Disconnect();
    admin.Disconnect();
}

void EngineTest::CreateSchema() {
    RecordingMessageBoxes yes;
    const bool created = CheckSchema(admin, yes);
    ASSERT_TRUE(created) << (yes.boxes.empty() ? "" : yes.boxes.back().text);
}

void EngineTest::ConnectUnderTest() {
    const ConnectResult connected = ConnectTo(db, engine());
    ASSERT_TRUE(connected) << engine().name << ": " << RefusalText(connected);
}

long EngineTest::SessionOf(const DbConnection& connection) {
    long id = 0;
    EXPECT_TRUE(QueryLong(
        connection,
        engine().kind == DBMS_POSTGRESQL ? "SELECT pg_backend_pid()" : "SELECT CONNECTION_ID()",
        id));
    return id;
}

void EngineTest::EndSession(long session) {
    Exec(engine().kind == DBMS_POSTGRESQL
             ? "SELECT pg_terminate_backend(" + std::to_string(session) + ")"
             : "KILL CONNECTION " + std::to_string(session));
}

void EngineTest::EndOtherSessions() {
    if (engine().kind == DBMS_POSTGRESQL) {
        Exec(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> "
            "pg_backend_pid() AND usename = 'veskarin'");
        return;
    }
    for (const std::string& id : Rows("SELECT ID FROM information_schema.PROCESSLIST WHERE "
                                      "ID <> CONNECTION_ID() AND USER = 'veskarin'"))
        TryExec("KILL CONNECTION " + id);
}

void EngineTest::Exec(const std::string& sql) {
    std::string error;
    ASSERT_TRUE(ExecuteOnce(admin, sql, &error)) << sql << "\n" << error;
}

bool EngineTest::TryExec(const std::string& sql) { return ExecuteOnce(admin, sql); }

long EngineTest::Count(const std::string& sql) {
    long n = -1;
    EXPECT_TRUE(QueryLong(admin, sql, n)) << sql;
    return n;
}

std::vector<std::string> EngineTest::Rows(const DbConnection& on, const std::string& sql) {
    std::vector<std::string> rows;
    Statement stmt(on);
    EXPECT_TRUE(stmt.ok());
    EXPECT_TRUE(stmt.ExecDirect(sql)) << sql << "\n" << stmt.Diagnostic();
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt.handle(), &columns);
    while (stmt.Fetch()) {
        std::string row;
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            std::string value;
            char buffer[4096];
            SQLLEN indicator = 0;
            // Long texts come in pieces.
            SQLRETURN rc;
            while ((rc = SQLGetData(stmt.handle(), c, SQL_C_CHAR, buffer, sizeof buffer,
                                    &indicator)) != SQL_NO_DATA &&
                   rc != SQL_ERROR) {
                if (indicator == SQL_NULL_DATA) {
                    value = "NULL";
                    break;
                }
                value += buffer;
                if (rc == SQL_SUCCESS) break;
            }
            if (c > 1) row += '|';
            row += value;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace veskarin::test
