// The connection cut, or the database refusing, at each statement of the interval write and
// of the rebuild of CALIBRATION: afterwards the table holds exactly what it held before (no
// cut here comes after a successful commit), one error is shown, and nothing crashes or hangs.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "db/handle.h"
#include "db/schema.h"
#include "db/statement.h"
#include "db/statement_hook.h"
#include "formats/timestamp.h"
#include "import/store.h"
#include "tests/db/test_databases.h"
#include "tests/support/calibration_row.h"

namespace veskarin::test {
namespace {

constexpr const char* kFailedPrefix = "При попытке записи в базу произошла ошибка:\r\n";

// Where a write is cut: the hook point and the beginning of the statement it comes at.
struct CutPoint {
    const char* name;
    HookPoint point;
    const char* statement;
};

// The statements of a write that deletes B, closes A and inserts the new row.
const CutPoint kWriteCuts[] = {
    {"before the delete", HookPoint::Before, "DELETE"},
    {"after the delete", HookPoint::After, "DELETE"},
    {"after the close", HookPoint::After, "UPDATE"},
    {"after the insert", HookPoint::After, "INSERT"},
    {"at the commit", HookPoint::Before, "COMMIT"},
};

class FaultTest : public SchemaEngineTest {
protected:
    void TearDown() override {
        SetStatementHook({});
        reader.reset();
        EngineTest::TearDown();
    }

    void PutRow(int startYear, std::optional<int> endYear, const char* sac) {
        CalibrationRow row{.network = "XX",
                           .location = "00",
                           .station = "ABC",
                           .channel = "BHZ",
                           .start = MakeTimestamp(startYear, 1, 1),
                           .sac = sac};
        if (endYear) row.end = MakeTimestamp(*endYear, 1, 1);
        std::string error;
        ASSERT_TRUE(PutCalibrationRow(admin, row, error)) << error;
    }

    // The table as another, fresh connection reads it.
    std::vector<std::string> FreshView(const char* sql) {
        DbConnection fresh;
        EXPECT_TRUE(ConnectTo(fresh, engine()));
        return Rows(fresh, sql);
    }

    // Cuts the connection under test when the write reaches `cut`; `done` says it did.
    void CutAt(const CutPoint& cut, bool& done) {
        const long session = SessionOf(db);
        SetStatementHook([this, cut, session, &done](HookPoint point, std::string_view sql) {
            if (!done && point == cut.point && sql.rfind(cut.statement, 0) == 0) {
                done = true;
                EndSession(session);
            }
        });
    }

    // SQLite: a second connection that keeps a read open, so a commit cannot take the file.
    void HoldReadLock() {
        reader = std::make_unique<DbConnection>();
        ASSERT_TRUE(ConnectTo(*reader, engine()));
        SQLSetConnectAttr(reader->Dbc(), SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
        readerStmt = std::make_unique<Statement>(*reader);
        ASSERT_TRUE(readerStmt->ExecDirect("SELECT * FROM ID_SENS"));
        ASSERT_TRUE(readerStmt->Fetch());
    }

    void ExpectOneError(const char* prefix) {
        ASSERT_EQ(boxes.boxes.size(), 1u) << "one error and no success";
        EXPECT_EQ(boxes.boxes[0].text.rfind(prefix, 0), 0u) << boxes.boxes[0].text;
        EXPECT_EQ(boxes.boxes[0].icon(), MB_ICONEXCLAMATION);
    }

    std::unique_ptr<DbConnection> reader;
    std::unique_ptr<Statement> readerStmt;
};

const char* kTableSql = "SELECT STA,SAC,ENDDATE FROM CALIBRATION ORDER BY STARTDATE";

ResponseRow NewRow() {
    ResponseRow row;
    row.codes = StoredCodes("XX", "ABC", "BHZ", "00");
    row.text = "NEW";
    return row;
}

using ServerFaultTest = FaultTest;

TEST_P(ServerFaultTest, IntervalWriteCutAtEachStatementLeavesTheTableAsItWas) {
    for (const CutPoint& cut : kWriteCuts) {
        SCOPED_TRACE(cut.name);
        Exec("DELETE FROM CALIBRATION");
        PutRow(2000, 2005, "A");
        PutRow(2005, std::nullopt, "B");
        const auto before = FreshView(kTableSql);
        db.Disconnect();
        ConnectUnderTest();
        boxes.Clear();
        bool cutDone = false;
        CutAt(cut, cutDone);
        const IntervalWriteOutcome written = WriteInterval(db, NewRow(), "2003.01.01 00:00:00", "");
        ShowNotices(boxes, written.notices);
        const IntervalWriteResult& r = written.result;
        SetStatementHook({});
        EXPECT_TRUE(cutDone);
        EXPECT_FALSE(r.ok);
        ExpectOneError(kFailedPrefix);
        EXPECT_EQ(FreshView(kTableSql), before);
    }
}

TEST_P(ServerFaultTest, RebuildCutAtEachStatementLeavesTheOldTable) {
    if (engine().kind == DBMS_MYSQL) {
        // The program never rebuilds on MySQL: the refusal is all that happens.
        db.m_nDbmsKind = DBMS_MYSQL;
        ShowNotices(boxes, RebuildCalibrationTable(db));
        ExpectOneError("Для СУБД MySQL невозможно изменение структуры таблицы CALIBRATION");
        return;
    }
    const CutPoint cuts[] = {
        {"before creating TMP_CALIBRATION", HookPoint::Before, "CREATE TABLE TMP"},
        {"after the copy", HookPoint::After, "INSERT INTO TMP"},
        {"after the drop", HookPoint::After, "DROP TABLE CALIBRATION"},
        {"after the new table", HookPoint::After, "CREATE TABLE CALIBRATION"},
        {"after the copy back", HookPoint::After, "INSERT INTO CALIBRATION"},
        {"after dropping TMP_CALIBRATION", HookPoint::After, "DROP TABLE TMP"},
        {"after the key", HookPoint::After, "ALTER TABLE"},
        {"at the commit", HookPoint::Before, "COMMIT"},
    };
    PutRow(2000, 2005, "A");
    PutRow(2005, std::nullopt, "B");
    const auto before = FreshView(kTableSql);
    for (const CutPoint& cut : cuts) {
        SCOPED_TRACE(cut.name);
        db.Disconnect();
        ConnectUnderTest();
        db.m_nDbmsKind = engine().kind;
        boxes.Clear();
        bool cutDone = false;
        CutAt(cut, cutDone);
        ShowNotices(boxes, RebuildCalibrationTable(db));
        SetStatementHook({});
        EXPECT_TRUE(cutDone);
        ASSERT_FALSE(boxes.boxes.empty());
        EXPECT_NE(boxes.boxes.back().text, "Структура таблицы CALIBRATION успешно изменена!");
        EXPECT_EQ(FreshView(kTableSql), before);
        EXPECT_EQ(FreshView("SELECT COUNT(*) FROM CALIBRATION WHERE FAP IS NULL"),
                  std::vector<std::string>{"2"});
    }
}

VESKARIN_ON_SERVER_ENGINES(ServerFaultTest);

// SQLite has no server to lose: the file refuses instead, through a trigger that raises at
// the statement, or through a commit that cannot take the file from another reader.
class SqliteFaultTest : public FaultTest {};

TEST_P(SqliteFaultTest, IntervalWriteRefusedAtEachStatementLeavesTheTableAsItWas) {
    const struct {
        const char* name;
        const char* trigger;  // empty: the commit is refused
    } cuts[] = {
        {"the delete", "BEFORE DELETE"},
        {"the close", "BEFORE UPDATE"},
        {"the insert", "BEFORE INSERT"},
        {"the commit", ""},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        Exec("DROP TRIGGER IF EXISTS CALIBRATION_FAULT");
        Exec("DELETE FROM CALIBRATION");
        PutRow(2000, 2005, "A");
        PutRow(2005, std::nullopt, "B");
        const auto before = FreshView(kTableSql);
        if (*cut.trigger)
            Exec(std::string("CREATE TRIGGER CALIBRATION_FAULT ") + cut.trigger +
                 " ON CALIBRATION BEGIN SELECT RAISE(ABORT, 'refused'); END");
        boxes.Clear();
        SetStatementHook([&](HookPoint point, std::string_view sql) {
            if (!*cut.trigger && point == HookPoint::Before && sql == "COMMIT") HoldReadLock();
        });
        const IntervalWriteOutcome written = WriteInterval(db, NewRow(), "2003.01.01 00:00:00", "");
        ShowNotices(boxes, written.notices);
        const IntervalWriteResult& r = written.result;
        SetStatementHook({});
        readerStmt.reset();
        reader.reset();
        EXPECT_FALSE(r.ok);
        ExpectOneError(kFailedPrefix);
        EXPECT_EQ(FreshView(kTableSql), before);
    }
}

// The file turns read-only for the connection under test (PRAGMA query_only) just before
// each statement of the rebuild, or the commit cannot take the file.
TEST_P(SqliteFaultTest, RebuildRefusedAtEachStatementLeavesTheOldTable) {
    const char* const statements[] = {"CREATE TABLE TMP",
                                      "INSERT INTO TMP",
                                      "DROP TABLE CALIBRATION",
                                      "CREATE TABLE CALIBRATION",
                                      "INSERT INTO CALIBRATION",
                                      "DROP TABLE TMP",
                                      "COMMIT"};
    PutRow(2000, 2005, "A");
    PutRow(2005, std::nullopt, "B");
    const auto before = FreshView(kTableSql);
    db.m_nDbmsKind = DBMS_SQLITE;
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        const bool atCommit = std::string_view(statement) == "COMMIT";
        boxes.Clear();
        bool cutDone = false;
        SetStatementHook([&](HookPoint point, std::string_view sql) {
            if (cutDone || point != HookPoint::Before || sql.rfind(statement, 0) != 0) return;
            cutDone = true;
            if (atCommit) {
                HoldReadLock();
                return;
            }
            // straight through ODBC, past the hook
            OdbcHandle<SQL_HANDLE_STMT> readOnly;
            ASSERT_TRUE(readOnly.allocate(db.Dbc()));
            ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(
                readOnly.get(),
                reinterpret_cast<SQLCHAR*>(const_cast<char*>("PRAGMA query_only=1")), SQL_NTS)));
        });
        ShowNotices(boxes, RebuildCalibrationTable(db));
        SetStatementHook({});
        readerStmt.reset();
        reader.reset();
        db.Disconnect();
        ConnectUnderTest();  // writable again
        EXPECT_TRUE(cutDone);
        ExpectOneError("Не удалось изменить структуру таблицы CALIBRATION");
        EXPECT_EQ(FreshView(kTableSql), before);
        EXPECT_FALSE(admin.TableExists("TMP_CALIBRATION"));
    }
}

INSTANTIATE_TEST_SUITE_P(File, SqliteFaultTest, ::testing::Values(Engines()[2]),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace veskarin::test
