/*
 * Checks the lookup of a SITECHAN row by calibration file name, and the wording of the question
 * about its date. The engine tests connect in SetUp, create the table themselves through
 * MakeSitechan, fill it with Exec and then query it through `db`. The last test only compares text
 * and needs no database.
 */
#include <gtest/gtest.h>

#include "formats/timestamp.h"
#include "import/sitechan_lookup.h"
#include "tests/db/test_databases.h"

namespace veskarin::test {
namespace {

class SitechanTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the connection would be attempted on a half-built fixture.
        if (HasFatalFailure()) return;
        ConnectUnderTest();
    }
    void MakeSitechan(bool withLcode) {
        // The type of LDDATE depends on the engine; LCODE is left out altogether on request, which
        // differs from a NULL in it.
        Exec(std::string("CREATE TABLE SITECHAN(NINDEX INT,STA VARCHAR(8) NOT NULL,CHAN "
                         "VARCHAR(8) NOT NULL,NGROUP INT NOT NULL,SPS FLOAT NOT NULL,CALIBFILE "
                         "VARCHAR(255),LDDATE ") +
             DateType(engine().kind) + (withLcode ? ",LCODE VARCHAR(8))" : ")"));
    }
};

TEST_P(SitechanTest, FindsTheRowOfTheBareFileName) {
    MakeSitechan(true);
    Exec(
        "INSERT INTO SITECHAN(STA,CHAN,NGROUP,SPS,CALIBFILE,LDDATE,LCODE) VALUES('ABC','BHZ',1,"
        "20,'ABC_BHZ.fap','2010-01-05 00:00:00','00')");
    Exec(
        "INSERT INTO SITECHAN(STA,CHAN,NGROUP,SPS,CALIBFILE,LDDATE,LCODE) VALUES('DEF','BHN',1,"
        "20,'/data/cal/DEF_BHN.fap',NULL,'01')");
    // Both LDDATE and LCODE are NULL here: the date comes back empty, but the location comes back
    // as a present, empty string.
    Exec(
        "INSERT INTO SITECHAN(STA,CHAN,NGROUP,SPS,CALIBFILE,LDDATE,LCODE) VALUES('GHI','BHE',1,"
        "20,'GHI.fap',NULL,NULL)");

    const auto abc = LookupSitechan(db, "ABC_BHZ.fap");
    ASSERT_TRUE(abc);
    EXPECT_EQ(abc->station, "ABC");
    EXPECT_EQ(abc->channel, "BHZ");
    EXPECT_EQ(abc->location, std::optional<std::string>("00"));
    ASSERT_TRUE(abc->loadDate);
    EXPECT_EQ(FormatTimestamp(*abc->loadDate), "2010.01.05 00:00:00");

    EXPECT_FALSE(LookupSitechan(db, "DEF_BHN.fap")) << "a full path in CALIBFILE does not match";
    const auto ghi = LookupSitechan(db, "GHI.fap");
    ASSERT_TRUE(ghi);
    EXPECT_FALSE(ghi->loadDate);
    EXPECT_EQ(ghi->location, std::optional<std::string>(""));
    EXPECT_FALSE(LookupSitechan(db, "x' OR '1'='1")) << "the name is data, never SQL";
    EXPECT_FALSE(LookupSitechan(db, std::string(64, 'a')));
}

TEST_P(SitechanTest, WithoutLcodeOrWithoutTheTable) {
    // Must run before MakeSitechan: a missing table counts as no match.
    EXPECT_FALSE(LookupSitechan(db, "ABC_BHZ.fap"));
    MakeSitechan(false);
    Exec(
        "INSERT INTO SITECHAN(STA,CHAN,NGROUP,SPS,CALIBFILE) VALUES('ABC','BHZ',1,20,"
        "'ABC_BHZ.fap')");
    const auto row = LookupSitechan(db, "ABC_BHZ.fap");
    ASSERT_TRUE(row);
    // No LCODE column gives no location at all, unlike the empty string for a NULL LCODE.
    EXPECT_FALSE(row->location);
    EXPECT_FALSE(row->loadDate);
}

VESKARIN_ON_ALL_ENGINES(SitechanTest);

TEST(Sitechan, DateQuestionText) {
    // The table's time goes first, the file's creation time second.
    EXPECT_EQ(SitechanDateQuestion("2010.01.05 00:00:00", "2011.02.03 04:05:06"),
              "В таблице SITECHAN заполнено поле LDDATE.\r\nВы хотите взять время из базы?\r\n"
              "Если нет, то время будет взято из времени создания файла.\r\n"
              "Время взятое из таблицы SITECHAN:\r\n2010.01.05 00:00:00\r\n"
              "Время взятое из времени создания файла:\r\n2011.02.03 04:05:06\r\n");
}

}  // namespace
}  // namespace veskarin::test
