// Responses and dates that cannot be right never reach the table, on every engine: the
// companion's store refuses each file with the reader's message, a time given on the command
// line that is no real date is refused before any write, and the store itself refuses an epoch
// typed by hand that the readers never saw.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/db_commands.h"
#include "import/store.h"
#include "model/sac_serial.h"
#include "tests/core/hostile_files.h"
#include "tests/db/companion_fixture.h"
#include "tests/db/test_databases.h"

namespace veskarin::test {
namespace {

namespace fs = std::filesystem;

class HostileStoreTest : public CompanionEngineTest {
protected:
    std::vector<std::string> Table() {
        return Rows(
            "SELECT NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,SAC,FAP FROM CALIBRATION "
            "ORDER BY NETWORK,LOCATION,STA,CHAN,STARTDATE");
    }
    // The companion's store in this process; its output lines in `out`.
    int Store(std::vector<std::string> args, std::string& out) {
        testing::internal::CaptureStdout();
        const int status = Run("store", std::move(args));
        out = testing::internal::GetCapturedStdout();
        return status;
    }
};

TEST_P(HostileStoreTest, TheCompanionStoresNothingThatCannotBeRight) {
    for (const HostileFile& c : HostileFiles()) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.fileName, c.content);
        std::vector<std::string> args{path};
        if (*c.format)
            args.insert(args.end(), {"--format", c.format, "--station", "ABC", "--channel", "BHZ"});
        std::string out;
        EXPECT_EQ(Store(args, out), cli::kExitBadInput) << out;
        EXPECT_NE(out.find(path + "\tfailed: "), std::string::npos) << out;
        // a body that is missing is named as the store finds it
        EXPECT_NE(out.find(c.loads && std::string(c.fault).starts_with("таблица")
                               ? std::string("таблица FAP: нет строк")
                               : std::string(c.fault)),
                  std::string::npos)
            << out;
        EXPECT_EQ(Table(), std::vector<std::string>{});
    }
}

TEST_P(HostileStoreTest, ATimeGivenOnTheCommandLineIsARealDateOrNothingIsWritten) {
    const std::string good =
        Write("good.sac", HashSac("ZEROS 0\nPOLES 1\n-1 0\nCONSTANT 5\n", "2005.01.01 00:00:00"));
    std::string out;
    ASSERT_EQ(Store({good}, out), 0) << out;
    const auto before = Table();
    ASSERT_EQ(before.size(), 1u);
    struct Case {
        const char* option;
        const char* value;
        const char* fault;
    } cases[] = {
        {"--time", "2020.13.45 99:00:00", "STARTDATE \"2020.13.45 99:00:00\""},
        {"--time", "2006.01.01 00:00:00 / 2007.02.30 00:00:00", "ENDDATE \"2007.02.30 00:00:00\""},
        {"--interval", "2020.13.45 99:00:00", "STARTDATE \"2020.13.45 99:00:00\""},
        {"--interval", "2004.01.01 00:00:00 / 2004.06.01 25:00:00",
         "ENDDATE \"2004.06.01 25:00:00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        EXPECT_EQ(Store({good, c.option, c.value}, out), cli::kExitBadInput) << out;
        EXPECT_NE(out.find(good + "\tfailed: Не удаётся прочитать " + c.fault +
                           ": ожидается гггг.ММ.дд чч:мм:сс"),
                  std::string::npos)
            << out;
        EXPECT_EQ(Table(), before);
    }
    // A row is named by a real start only: a text with something after the time once named
    // the row of the time before it.
    setenv("VESKARIN_PASSWORD", engine().password, 1);
    for (const char* start : {"2005.01.01 00:00:00x", "2005.01.01 00:00:61"}) {
        SCOPED_TRACE(start);
        testing::internal::CaptureStderr();
        const int deleted = cli::FindDbCommand("delete")->run(
            {"--dsn", engine().dsn, "--user", engine().user, "--network", "XX", "--station", "ABC",
             "--channel", "BHZ", "--location", "00", "--start", start});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(deleted, 0);
        EXPECT_NE(err.find(std::string("Не удаётся прочитать --start \"") + start + "\""),
                  std::string::npos)
            << err;
        EXPECT_EQ(Table(), before);
    }
    // the forms the program writes itself are taken as before
    EXPECT_EQ(Store({good, "--time", "2006-01-01 00:00:00"}, out), 0) << out;
    EXPECT_EQ(Store({good, "--interval", "2007.01.01 00:00:00 / до настоящего времени"}, out), 0)
        << out;
}

// What the readers never saw (the panel's text as the operator typed it, say) is checked by
// the store before any statement runs.
TEST_P(HostileStoreTest, TheStoreRefusesATypedEpochThatCannotBeRight) {
    auto request = [](const std::string& text, double sens, SQL_TIMESTAMP_STRUCT start) {
        StoreRequest r;
        r.epoch.id = {.network = "XX", .station = "ABC", .location = "00", .channel = "BHZ"};
        r.epoch.interval.start = start;
        r.epoch.text = text;
        PoleZeroResponse pz;
        ReadSacText(text, pz);
        r.epoch.response = pz;
        r.values.sens = sens;
        return r;
    };
    const SQL_TIMESTAMP_STRUCT start = MakeTimestamp(2005, 1, 1);
    const std::string good = "ZEROS 0\r\nPOLES 1\r\n-1 0\r\nCONSTANT 5\r\n";
    struct Case {
        const char* name;
        StoreRequest request;
        const char* fault;
    } cases[] = {
        {"empty text", request("", 1.0, start), "нет полюсов и нулей"},
        {"constant nan", request("ZEROS 0\r\nPOLES 0\r\nCONSTANT nan\r\n", 1.0, start),
         "CONSTANT: не конечное число"},
        {"SENS infinite", request(good, 1e9 / 0.0, start), "SENS: "},
        {"SENS zero", request(good, 0.0, start), "SENS: "},
        {"start that does not exist", request(good, 1.0, MakeTimestamp(2020, 13, 45, 99)),
         "STARTDATE \"2020.13.45 99:00:00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreOutcome outcome =
            StoreResponse(db, c.request, [](const ResponseRow&, const Interval&) {
                ADD_FAILURE() << "no interval is asked for";
                return std::optional<IntervalWriteResult>();
            });
        EXPECT_EQ(outcome.step, StoreStep::Refused);
        ASSERT_EQ(outcome.notices.size(), 1u);
        EXPECT_NE(outcome.notices[0].text.find(c.fault), std::string::npos)
            << outcome.notices[0].text;
        EXPECT_EQ(Table(), std::vector<std::string>{});
    }
    EXPECT_EQ(StoreResponse(db, request(good, 1.0, start), {}).step, StoreStep::Inserted);
}

VESKARIN_ON_ALL_ENGINES(HostileStoreTest);

}  // namespace
}  // namespace veskarin::test
