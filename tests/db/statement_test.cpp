// Statements with parameters on the real engines: what a failure reports and what an
// execution of a prepared text with new values writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "db/statement.h"
#include "formats/c_format.h"
#include "formats/timestamp.h"
#include "tests/db/test_databases.h"

namespace veskarin::test {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class StatementTest : public SchemaEngineTest {
protected:
    // The rows of CALIBRATION as "network|location|station|channel|start|end|sens|sac",
    // earliest first, read with the program's own column types (the rows have an end).
    std::vector<std::string> Calibration() {
        std::vector<std::string> rows;
        Statement stmt(admin);
        std::vector<TextColumn*> codes;
        for (SQLUSMALLINT n = 1; n <= 4; ++n) codes.push_back(&stmt.BindTextColumn(n, kCodeSize));
        TimestampColumn& start = stmt.BindTimestampColumn(5);
        TimestampColumn& end = stmt.BindTimestampColumn(6);
        DoubleColumn& sens = stmt.BindDoubleColumn(7);
        TextColumn& sac = stmt.BindTextColumn(8, kResponseTextSize);
        EXPECT_TRUE(
            stmt.ExecDirect("SELECT NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,SAC "
                            "FROM CALIBRATION ORDER BY STARTDATE"))
            << stmt.Diagnostic();
        while (stmt.Fetch()) {
            std::string row;
            for (const TextColumn* code : codes) row += code->str() + "|";
            rows.push_back(row + FormatTimestamp(start.value) + "|" + FormatTimestamp(end.value) +
                           "|" + FormatNumber("%lg", sens.value) + "|" + sac.str());
        }
        return rows;
    }
};

// A statement the server refuses, whether at its prepare or at its execution, reports the
// server's own words, SQLSTATE and native code as the layer's error: values bound after a
// failed prepare would have replaced the prepare's record with their own empty one.
TEST_P(StatementTest, ARefusedStatementReportsTheServersMessageAndState) {
    struct Error {
        const char* state;
        SQLINTEGER native;
    };
    struct Case {
        const char* sql;
        const char* named;                // what the message names
        Error postgres, mariadb, sqlite;  // what each engine answers
    };
    // clang-format off
    const Case cases[] = {
        {"SELECT NO_SUCH_COLUMN FROM CALIBRATION WHERE STA=? AND STARTDATE=?", "no_such_column",
         {"42703", 1}, {"42S22", 1054}, {"HY000", 1}},
        {"UPDATE NO_SUCH_TABLE SET STA=? WHERE STARTDATE=?", "no_such_table",
         {"42P01", 1}, {"42S02", 1146}, {"HY000", 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const Error expected = engine().kind == DBMS_POSTGRESQL ? c.postgres
                               : engine().kind == DBMS_MYSQL    ? c.mariadb
                                                                : c.sqlite;
        Statement stmt(db);
        ASSERT_TRUE(stmt.ok());
        EXPECT_FALSE(stmt.Run(c.sql, {Code("ARU"), Timestamp(MakeTimestamp(2010, 1, 5))}));
        const DbError error = stmt.Error("При попытке чтения произошла ошибка:");
        EXPECT_EQ(error.state(), expected.state) << error.message();
        EXPECT_EQ(error.native(), expected.native) << error.message();
        EXPECT_NE(Lower(error.message()).find(c.named), std::string::npos) << error.message();
        EXPECT_EQ(stmt.Diagnostic(), error.message());
        EXPECT_EQ(error.OperatorText(),
                  "При попытке чтения произошла ошибка:\r\n" + error.message());
    }
}

// One prepared insert executed for several rows: each row holds its own values, shorter
// texts and codes after longer ones included.
TEST_P(StatementTest, APreparedStatementRunAgainWithNewValuesWritesEachRowsOwn) {
    Statement insert(db);
    ASSERT_TRUE(
        insert.Prepare("INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,"
                       "ENDDATE,SENS,SAC) VALUES(?,?,?,?,?,?,?,?)"))
        << insert.Diagnostic();
    const std::string longSac = "ZEROS 3|POLES 5|-0.037 0.037|-0.037 -0.037|CONSTANT 5.7e8";
    struct Row {
        const char *network, *location, *station, *channel;
        int year;
        double sens;
        std::string sac;
    };
    const Row rows[] = {{"KQZ", "00", "AKTK", "BHZ", 2001, 2.5, longSac},
                        {"KZ", "1", "AB", "BHN", 2002, 0.125, "ZEROS 0"},
                        {"KQZ", "00", "ARU", "BHE", 2003, 1e-9, "POLES 1|-1 0"}};
    for (const Row& r : rows)
        ASSERT_TRUE(insert.Execute({Code(r.network), Code(r.location), Code(r.station),
                                    Code(r.channel), Timestamp(MakeTimestamp(r.year, 1, 1)),
                                    Timestamp(MakeTimestamp(r.year + 1, 1, 1)), Double(r.sens),
                                    ResponseText(r.sac)}))
            << insert.Diagnostic();
    EXPECT_EQ(Calibration(),
              (std::vector<std::string>{
                  "KQZ|00|AKTK|BHZ|2001.01.01 00:00:00|2002.01.01 00:00:00|2.5|" + longSac,
                  "KZ|1|AB|BHN|2002.01.01 00:00:00|2003.01.01 00:00:00|0.125|ZEROS 0",
                  "KQZ|00|ARU|BHE|2003.01.01 00:00:00|2004.01.01 00:00:00|1e-009|POLES 1|-1 0"}));
}

VESKARIN_ON_ALL_ENGINES(StatementTest);

}  // namespace
}  // namespace veskarin::test
