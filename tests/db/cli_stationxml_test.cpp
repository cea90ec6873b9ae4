// StationXML through the companion's store on every engine: one row per channel epoch with
// its own interval, the same rows after storing the file again, and files that cannot be
// stored changing nothing; the same from a data centre's station service (the tests' own, on
// the loopback), whose faults store nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/db_commands.h"
#include "formats/timestamp.h"
#include "import/response_blocks.h"
#include "model/fap_serial.h"
#include "response/full_response.h"
#include "cli/fetch_commands.h"
#include "tests/core/test_files.h"
#include "tests/db/companion_fixture.h"
#include "tests/db/test_databases.h"
#include "tests/support/fdsn_servers.h"

namespace veskarin::test {
namespace {

namespace fs = std::filesystem;

const std::string kDir = VESKARIN_STATIONXML;

class CliStationXmlTest : public CompanionEngineTest {
protected:
    // Every row but its load date: the codes, the interval with the times cut to the second
    // (the engines print fractions differently), then "#" and the text.
    std::vector<std::string> Table() {
        const std::string order = " FROM CALIBRATION ORDER BY NETWORK,STA,LOCATION,CHAN,STARTDATE";
        std::vector<std::string> rows =
            Rows("SELECT NETWORK,STA,LOCATION,CHAN,STARTDATE,ENDDATE" + order);
        const std::vector<std::string> texts = Rows("SELECT SAC" + order);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::vector<std::string> cols;
            std::istringstream in(rows[r]);
            for (std::string c; std::getline(in, c, '|');) cols.push_back(c);
            rows[r].clear();
            for (std::size_t i = 0; i < cols.size(); ++i) {
                if (i == 5 && cols[i] == "NULL") cols[i] = "open";
                if (i >= 4) cols[i] = cols[i].substr(0, 19);
                rows[r] += (i ? "|" : "") + cols[i];
            }
            rows[r] += "#" + texts.at(r);
        }
        return rows;
    }
    // `store` with the engine's connection; its standard output in `out`.
    int Store(const std::vector<std::string>& files, std::string& out) {
        testing::internal::CaptureStdout();
        const int status = Run("store", files);
        out = testing::internal::GetCapturedStdout();
        return status;
    }

    PrintedMessageBoxes cliBoxes;
};

std::string Key(const std::string& row) {
    // NETWORK|STA|LOCATION|CHAN|start|end, without the text
    return row.substr(0, row.find('#'));
}

TEST_P(CliStationXmlTest, EveryEpochIsARowWithItsInterval) {
    const std::string file = kDir + "/IU_ANMO_BH.xml";
    std::string out;
    ASSERT_EQ(Store({file}, out), 0) << out;
    std::vector<std::string> rows = Table();
    std::vector<std::string> keys;
    for (const std::string& row : rows) keys.push_back(Key(row));
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "IU|ANMO|00|BH1|2012-03-12 20:28:00|open",
                        "IU|ANMO|00|BH2|2012-03-12 20:28:00|open",
                        "IU|ANMO|00|BHZ|2012-03-12 20:28:00|open",
                        "IU|ANMO|10|BH1|2012-03-13 08:10:00|2014-08-12 00:00:00",
                        "IU|ANMO|10|BH1|2014-08-12 00:00:00|open",
                        "IU|ANMO|10|BH2|2012-03-13 08:10:00|2014-08-12 00:00:00",
                        "IU|ANMO|10|BH2|2014-08-12 00:00:00|open",
                        "IU|ANMO|10|BHZ|2012-03-13 08:10:00|2014-08-12 00:00:00",
                        "IU|ANMO|10|BHZ|2014-08-12 00:00:00|open",
                    }));
    // the stored text is the block's: its header and the converted body
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows[0].find("* Station           : ANMO"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("CONSTANT 244513678180000"), std::string::npos) << rows[0];

    // storing the same file again keeps the same rows, the closed epochs included
    std::string again;
    ASSERT_EQ(Store({file}, again), 0) << again;
    EXPECT_EQ(Table(), rows);
    EXPECT_EQ(again.find("failed"), std::string::npos) << again;
}

TEST_P(CliStationXmlTest, EpochsThatAreNotGroundMotionAreNotStored) {
    std::string out;
    EXPECT_EQ(Store({kDir + "/only_soh.xml"}, out), cli::kExitBadInput);
    EXPECT_NE(
        out.find(
            "only_soh.xml#1\tfailed: Эпоха канала не записывается в базу: нет звена PolesZeros"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find("only_soh.xml#2\tfailed: Эпоха канала не записывается в базу: вход «COUNTS»"),
        std::string::npos)
        << out;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 0);

    // an empty location is stored as every empty location is
    ASSERT_EQ(Store({kDir + "/G_CAN__LHZ.xml"}, out), 0) << out;
    const std::vector<std::string> rows = Table();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Key(rows[0]), "G|CAN|??|LHZ|1989-06-02 00:00:00|2006-12-10 02:00:00");
}

TEST_P(CliStationXmlTest, BadFilesChangeNothing) {
    std::string out;
    ASSERT_EQ(Store({kDir + "/IRIS_single_channel_with_response.xml"}, out), 0) << out;
    const std::vector<std::string> before = Table();
    ASSERT_EQ(before.size(), 1u);

    const std::string good = ReadFile(kDir + "/IRIS_single_channel_with_response.xml");
    std::string unknownUnit = good;
    for (std::size_t at; (at = unknownUnit.find("<Name>M/S</Name>")) != std::string::npos;)
        unknownUnit.replace(at, 16, "<Name>FURLONGS</Name>");
    std::string bomb = good;
    bomb.insert(bomb.find("<FDSNStationXML"),
                "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>\n");
    struct Case {
        const char* name;
        std::string content;
        const char* message;
        // clang-format off
    } cases[] = {
        {"truncated.xml", good.substr(0, good.size() / 2), "failed: Файл StationXML повреждён или обрезан"},
        {"malformed.xml", "<FDSNStationXML xmlns=\"http://www.fdsn.org/xml/station/1\"><Network></Station>",
         "failed: Файл StationXML повреждён или обрезан"},
        {"bomb.xml", bomb, "failed: Файл содержит объявление DOCTYPE"},
        {"empty_inventory.xml", ReadFile(kDir + "/no_default_namespace.xml"),
         "failed: В файле StationXML нет ни одного отклика"},
        {"unknown_unit.xml", unknownUnit, "failed: Эпоха канала не записывается в базу: неизвестная единица входа «FURLONGS»"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.content);
        EXPECT_EQ(Store({path}, out), cli::kExitBadInput) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(Table(), before) << c.name;
    }
}

// store --full: the epoch's complete response as a FAP row whose amplitudes are those of the
// complete-response listing (velocity, counts) times 0.001 on the grid from 0.001 Hz to 0.8
// times the Nyquist frequency, every phase 0.0; a second store leaves the row as it was.
TEST_P(CliStationXmlTest, FullStoresTheCompleteResponseAsAFapRow) {
    const struct {
        std::string file, block;
        double outputRate;
    } cases[] = {
        {kDir + "/IU_ANMO_BH.xml", "3", 20.0},
        {std::string(VESKARIN_RESP) + "/RESP.NZ.CRLZ.10.HHZ", "1", 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string out;
        ASSERT_EQ(Run("store", {c.file, "--block", c.block, "--full"}), 0);
        const ResponseFile file = ReadResponseFile(c.file, {});
        const std::size_t index = std::stoul(c.block) - 1;
        const auto& pz = std::get<PoleZeroResponse>(file.blocks.at(index).epoch.response);
        const ChannelId& id = file.blocks[index].epoch.id;
        // the row as export writes it (CAL2 and FAP2 header lines, then the stored text)
        auto stored = [&] {
            const std::string path = dir + "/" + id.station + ".fap";
            EXPECT_EQ(Run("export", {"--network", id.network, "--station", id.station, "--channel",
                                     id.channel, "--location", id.location, "--start",
                                     FormatTimestamp(file.blocks[index].epoch.interval.start),
                                     "--view", "fap", "-o", path}),
                      0);
            const std::string bytes = ReadFile(path);
            std::size_t body = bytes.find('\n', bytes.find('\n') + 1) + 1;
            return bytes.substr(body);
        };
        const std::string text = stored();
        const FapTable table = ReadFapText(text);
        ASSERT_GT(table.triplets.size(), 1000u);
        EXPECT_DOUBLE_EQ(table.triplets.front().frequency, 0.001);
        EXPECT_LE(table.triplets.back().frequency, 0.4 * c.outputRate);
        EXPECT_GT(table.triplets.back().frequency, 0.39 * c.outputRate);
        std::vector<double> grid;
        for (const FapTriplet& t : table.triplets) grid.push_back(t.frequency);
        const std::vector<FullPoint> points =
            FullResponsePoints(pz, grid, MOTION_VELOCITY, FORM_COUNTS_PER_NM);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            EXPECT_NEAR(table.triplets[i].amplitude / (points[i].amplitude * 0.001), 1.0, 1e-7);
            EXPECT_EQ(table.triplets[i].phase, 0.0);
        }
        ASSERT_EQ(Run("store", {c.file, "--block", c.block, "--full"}), 0);
        EXPECT_EQ(stored(), text);
    }
    // a pressure channel is no ground motion, its complete response not stored either
    EXPECT_EQ(Run("store", {std::string(VESKARIN_RESP) + "/RESP.SG.ST..LDO", "--full"}),
              cli::kExitBadInput);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION WHERE STA='ST'"), 0);
}

// ---- the same through a data centre's station service -------------------------------------

TEST_P(CliStationXmlTest, StoreFromTheServiceLeavesTheRowsOfStoringTheFile) {
    const std::string file = kDir + "/IU_ANMO_BH.xml";
    StationServers servers({file});
    std::string out;
    std::string fileLines;
    ASSERT_EQ(Store({file}, fileLines), 0) << fileLines;
    const std::vector<std::string> fromFile = Table();
    ASSERT_EQ(fromFile.size(), 9u);
    Exec("DELETE FROM CALIBRATION");

    ASSERT_EQ(Store({"--service", servers.Data(), "--network", "IU", "--station", "ANMO"}, out), 0)
        << out;
    EXPECT_EQ(Table(), fromFile);
    // one line per block as store prints the file's, under the address asked
    const std::string url = servers.Data() + "query?network=IU&station=ANMO&level=response&format=xml";
    for (std::size_t at; (at = fileLines.find(file)) != std::string::npos;)
        fileLines.replace(at, file.size(), url);
    EXPECT_EQ(out, fileLines);

    // the answer written by fetch stores as the file does: the same rows again, nothing new
    const std::string fetched = dir + "/answer.xml";
    ASSERT_EQ(cli::FindFetchCommand("fetch")->run(
                  {"--service", servers.Data(), "--station", "ANMO", "-o", fetched}),
              0);
    ASSERT_EQ(Store({fetched}, out), 0) << out;
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;
    EXPECT_EQ(Table(), fromFile);
}

TEST_P(CliStationXmlTest, EveryFaultOfTheServiceStoresNothingAndSaysWhy) {
    StationServers servers({kDir + "/IU_ANMO_BH.xml"});
    struct Case {
        const char* fault;
        int status;
        const char* message;  // after "failed: "
    };
    const Case cases[] = {
        {"nodata204", cli::kExitBadInput, "Нет данных для этого запроса"},
        {"nodata404", cli::kExitBadInput, "Нет данных для этого запроса"},
        {"bad400", cli::kExitService, "Служба отклонила запрос (ответ 400): Error 400: "
                                      "Unrecognized channel code BH#"},
        {"toolarge413", cli::kExitService, "Запрос слишком велик для службы (ответ 413): сузьте"},
        {"busy503", cli::kExitService, "Служба занята (ответ 503) и после повторной попытки"},
        {"error500", cli::kExitService, "Ошибка на сервере службы (ответ 500)"},
        {"halfbody", cli::kExitService, "Файл StationXML повреждён или обрезан"},
        {"drip", cli::kExitService, "Ответ сервера не получен целиком за 2 с"},
        {"invalidxml", cli::kExitBadInput, "Файл StationXML повреждён или обрезан"},
        {"notxml", cli::kExitBadInput, "Файл не является документом FDSN StationXML"},
        {"huge", cli::kExitService, "Файл StationXML слишком велик: больше 1 ГБ"},
        {"redirecthost", cli::kExitService, "Сервер перенаправил запрос на адрес, по которому"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Store({"--service", servers.Fault(c.fault), "--timeout", "2"}, out), c.status)
            << c.fault << ": " << out;
        const std::string line = servers.Fault(c.fault) + "query?level=response&format=xml\tfailed: ";
        EXPECT_EQ(out.rfind(line + c.message, 0), 0u) << c.fault << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 0) << c.fault;
        // fetch writes no file of it
        const std::string written = dir + "/" + c.fault + ".xml";
        testing::internal::CaptureStderr();
        EXPECT_EQ(cli::FindFetchCommand("fetch")->run(
                      {"--service", servers.Fault(c.fault), "--timeout", "2", "-o", written}),
                  c.status)
            << c.fault;
        std::string said = testing::internal::GetCapturedStderr();
        std::replace(said.begin(), said.end(), '\n', ' ');
        EXPECT_NE(said.find(c.message), std::string::npos) << c.fault << ": " << said;
        EXPECT_FALSE(fs::exists(written)) << c.fault;
    }
    // a busy service that answers on its retry stores its answer
    std::string out;
    EXPECT_EQ(Store({"--service", servers.Fault("busyonce503"), "--station", "ANMO",
                     "--location", "00"},
                    out),
              0)
        << out;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 3);
}

VESKARIN_ON_ALL_ENGINES(CliStationXmlTest);

}  // namespace
}  // namespace veskarin::test
