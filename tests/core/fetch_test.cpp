// The FDSN station service through the fetch layer, against the tests' own services on the
// loopback: the address asked, the answers of the data service (wildcards, lists, time
// windows, gzip), and every fault answer with its message and no blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fetch/station_fetch.h"
#include "fetch/station_query.h"
#include "import/stationxml.h"
#include "tests/support/fdsn_servers.h"

namespace veskarin {
namespace {

using test::StationServers;

// One server pair for the whole suite, over the files the cases count epochs of.
StationServers& Servers() {
    // Built on the first call and kept until the process ends, so the request log grows from test
    // to test. A test that counts requests has to note the log's length first or start servers of
    // its own.
    static StationServers servers({test::StationXmlFolder() + "/IU_ANMO_BH.xml",
                                   test::StationXmlFolder() + "/IRIS_single_channel_with_response.xml",
                                   test::StationXmlFolder() + "/G_CAN__LHZ.xml"});
    return servers;
}

// Names a channel, not an epoch: two epochs of one channel give the same text.
std::string Id(const ResponseBlock& b) {
    const ChannelId& id = b.epoch.id;
    return id.network + "." + id.station + "." + id.location + "." + id.channel;
}

// Repeated ids fall together, so the set can be smaller than the number of blocks. The tests
// compare both to tell missing channels from missing epochs.
std::set<std::string> Ids(const ResponseFile& file) {
    std::set<std::string> ids;
    for (const ResponseBlock& b : file.blocks) ids.insert(Id(b));
    return ids;
}

// The usual two steps in one, the request and then the reading of its answer into blocks. The file
// hides how the request ended, so a case that needs the outcome or the address passes seen.
ResponseFile Fetch(const StationQuery& query, const FetchSettings& settings = {},
                   StationFetch* seen = nullptr) {
    StationFetch fetch = FetchStationXml(query, settings);
    // Copied before the reader gets the fetch, so seen shows the network's result alone; an answer
    // can arrive in full and still be refused as a file.
    if (seen) *seen = fetch;
    return FetchedResponseFile(fetch);
}

// ---- the address asked -----------------------------------------------------------------------

TEST(StationQueryUrl, SelectorsBecomeQueryItemsUnderTheServicePath) {
    std::string fault;
    // The two times use different notations on purpose, the program's dots and blank and the ISO
    // form with Z; both must come out in the one form the service takes, without the Z.
    StationQuery q{.service = "https://service.example.org/fdsnws/station/1/",
                   .network = "IU,II", .station = "AN*", .location = "--", .channel = "BH?",
                   .starttime = "2012.03.13 08:10:00", .endtime = "2014-08-12T00:00:00Z"};
    // value_or(fault) puts the refusal message into the failure output when no address is built.
    // The wildcards, the comma and "--" go through unescaped, and the response level and XML
    // format are added at the end.
    EXPECT_EQ(StationQueryUrl(q, fault).value_or(fault),
              "https://service.example.org/fdsnws/station/1/query?network=IU,II&station=AN*"
              "&location=--&channel=BH?&starttime=2012-03-13T08:10:00"
              "&endtime=2014-08-12T00:00:00&level=response&format=xml");
    // The base with or without its slash, or with "query" already: the same address.
    for (const char* base : {"https://service.example.org/fdsnws/station/1",
                             "https://service.example.org/fdsnws/station/1/query"}) {
        q.service = base;
        // Empty times leave their query items out altogether instead of sending them without a
        // value.
        q.starttime = q.endtime = "";
        EXPECT_EQ(StationQueryUrl(q, fault).value_or(fault),
                  "https://service.example.org/fdsnws/station/1/query?network=IU,II&station=AN*"
                  "&location=--&channel=BH?&level=response&format=xml")
            << base;
    }
}

// Characters that would add a query item (&), climb the path (/..), cut the address (#), change
// the host (@) or hide another character (%) are refused with a message, not escaped. The service
// address itself has to be http or https, without user data and without a query.
TEST(StationQueryUrl, NothingTheOperatorTypesChangesWhereTheRequestGoes) {
    struct Case {
        StationQuery query;
        const char* refusal;  // the start of the message
    };
    const std::string service = "http://127.0.0.1:8080/fdsnws/station/1/";
    // Each case has one bad field and leaves the others good or empty, so the message shows which
    // check refused it.
    const Case cases[] = {
        {{.service = service, .network = "IU&level=channel"}, "Код сети «IU&level=channel»"},
        {{.service = service, .station = "ANMO/../../x"}, "Код станции"},
        {{.service = service, .channel = "BHZ#frag"}, "Код канала"},
        {{.service = service, .location = "00@evil.example.org"}, "Код места"},
        {{.service = service, .network = "I U"}, "Код сети"},
        {{.service = service, .network = "IU%2F"}, "Код сети"},
        {{.service = service, .starttime = "2020-13-01"}, "Неправильное время начала"},
        {{.service = service, .endtime = "tomorrow&level=channel"}, "Неправильное время конца"},
        {{.service = "ftp://service.example.org/fdsnws/station/1/"}, "Неправильный адрес службы"},
        {{.service = "https://service.example.org/fdsnws/station/1/?net=IU"},
         "Неправильный адрес службы"},
        {{.service = "https://user:pw@service.example.org/fdsnws/station/1/"},
         "Неправильный адрес службы"},
        {{.service = "service.example.org/fdsnws/station/1/"}, "Неправильный адрес службы"},
        {{.service = ""}, "Неправильный адрес службы"},
    };
    for (const Case& c : cases) {
        std::string fault;
        EXPECT_EQ(StationQueryUrl(c.query, fault), std::nullopt) << c.refusal;
        // rfind with position 0 finds a match at the start or nowhere, so this tests the beginning
        // of the message and leaves its wording further on free.
        EXPECT_EQ(fault.rfind(c.refusal, 0), 0u) << fault;
    }
}

// Missing parts are filled with zeros, so "10:20" gets seconds 00 and a bare date means midnight.
// A fraction is cut, not rounded: 30.5 gives 30. Outer blanks and the Z are dropped. A day the
// month does not have, such as 30 February, is refused like a word.
TEST(ServiceTimeText, ProgramAndIsoFormsGiveTheServiceForm) {
    EXPECT_EQ(ServiceTimeText("2005.02.01 10:20:30"), "2005-02-01T10:20:30");
    EXPECT_EQ(ServiceTimeText("2005-02-01 10:20"), "2005-02-01T10:20:00");
    EXPECT_EQ(ServiceTimeText(" 2005-02-01T10:20:30.5Z "), "2005-02-01T10:20:30");
    EXPECT_EQ(ServiceTimeText("2005-02-01"), "2005-02-01T00:00:00");
    EXPECT_EQ(ServiceTimeText("2005.02.30 00:00:00"), std::nullopt);
    EXPECT_EQ(ServiceTimeText("now"), std::nullopt);
}

// ---- answers of the data service ------------------------------------------------------------

TEST(FetchStationXml, WildcardsListsAndTimeWindowsSelectTheEpochs) {
    // The number of blocks counts epochs while ids counts channels: the first case has 10 blocks
    // but 6 ids.
    struct Case {
        StationQuery query;
        std::size_t blocks;
        std::set<std::string> ids;
    };
    const std::string s = Servers().Data();
    const Case cases[] = {
        // the nine epochs of IU_ANMO_BH.xml and the one of IRIS_single_channel_with_response.xml
        {{.service = s, .network = "IU", .station = "ANMO"}, 10,
         {"IU.ANMO.00.BH1", "IU.ANMO.00.BH2", "IU.ANMO.00.BHZ", "IU.ANMO.10.BH1",
          "IU.ANMO.10.BH2", "IU.ANMO.10.BHZ"}},
        {{.service = s, .network = "I?", .station = "AN*", .location = "00", .channel = "BH1,BHZ"},
         2, {"IU.ANMO.00.BH1", "IU.ANMO.00.BHZ"}},
        {{.service = s, .station = "ANMO", .channel = "*1"}, 3,
         {"IU.ANMO.00.BH1", "IU.ANMO.10.BH1"}},
        // epochs in force at some time of the window: the 10 epochs that ended in 2014 are out,
        // the single-channel file's open one is in
        {{.service = s, .station = "ANMO", .location = "10", .starttime = "2015.01.01 00:00:00"},
         4, {"IU.ANMO.10.BH1", "IU.ANMO.10.BH2", "IU.ANMO.10.BHZ"}},
        // and the ones begun in 2014 before its end
        {{.service = s, .station = "ANMO", .location = "10", .endtime = "2013-01-01"}, 4,
         {"IU.ANMO.10.BH1", "IU.ANMO.10.BH2", "IU.ANMO.10.BHZ"}},
    };
    for (const Case& c : cases) {
        StationFetch seen;
        const ResponseFile file = Fetch(c.query, {}, &seen);
        // Fatal, since the checks below make no sense without blocks. It ends the whole test, so
        // later cases do not run after a failure here.
        ASSERT_EQ(file.status, LOAD_OK) << seen.url << ": " << file.message;
        // The lambda after << runs on failure alone, because gtest evaluates the streamed message
        // just then. It lists the blocks received, cut to 60 characters, to show which epochs are
        // extra or missing.
        EXPECT_EQ(file.blocks.size(), c.blocks) << seen.url << "\n" << [&] {
            std::string lines;
            for (std::size_t i = 0; i < file.blocks.size(); ++i)
                lines += BlockListingLine(file.blocks[i], i + 1).substr(0, 60) + "\n";
            return lines;
        }();
        EXPECT_EQ(Ids(file), c.ids) << seen.url;
        // A fetched file has no path, so its address takes the place of the file name.
        EXPECT_EQ(file.fileName, seen.url);
    }
}

// Starts servers of its own, so the log holds this one request and the checks on it cannot meet
// another test's traffic.
TEST(FetchStationXml, TheAnswerIsAskedGzippedAtTheServicePathAndReadsAsTheFile) {
    const std::string path = test::StationXmlFolder() + "/IU_ANMO_BH.xml";
    StationServers servers({path});
    const ResponseFile fetched =
        Fetch({.service = servers.Data(), .network = "IU", .station = "ANMO", .channel = "BH?",
               .endtime = "2013-01-01"});
    ASSERT_EQ(fetched.status, LOAD_OK) << fetched.message;
    // The end time leaves out the later epochs: six blocks come from the file's nine.
    EXPECT_EQ(fetched.blocks.size(), 6u);
    const std::vector<std::string> requests = servers.Requests();
    // Also guards requests.back() below, and shows that a good answer needs no second request.
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests.back();
    // A log entry is a text with the path and the query items in JSON form, so the checks look for
    // pieces with their quotes. A list such as ["BH?"] shows the wildcard arriving undamaged.
    EXPECT_NE(request.find("\"path\": \"/fdsnws/station/1/query\""), std::string::npos) << request;
    EXPECT_NE(request.find("\"level\": [\"response\"]"), std::string::npos) << request;
    EXPECT_NE(request.find("\"channel\": [\"BH?\"]"), std::string::npos) << request;
    EXPECT_NE(request.find("gzip"), std::string::npos) << request;
    // Each block as the same epoch of the file reads: the same text.
    const ResponseFile file = StationXmlResponseFile(path);
    for (const ResponseBlock& b : fetched.blocks) {
        // Matched by id and start time together, because the id alone repeats over a channel's
        // epochs and could pair a block with the wrong one. The order of the two lists does not
        // matter.
        const auto same = std::find_if(file.blocks.begin(), file.blocks.end(), [&](auto& f) {
            return Id(f) == Id(b) && FormatTimestamp(f.epoch.interval.start) ==
                                         FormatTimestamp(b.epoch.interval.start);
        });
        // Fatal, because the next line dereferences the iterator.
        ASSERT_NE(same, file.blocks.end()) << Id(b);
        EXPECT_EQ(same->epoch.text, b.epoch.text) << Id(b);
    }
}

// ---- faults ----------------------------------------------------------------------------------

TEST(FetchStationXml, EveryFaultAnswerGivesItsMessageAndNoBlocks) {
    // Separates the two layers: outcome is what the fetch saw, while the resulting file is
    // LOAD_INVALID with a message in each case, also where the service merely has no data.
    struct Case {
        const char* fault;
        // Refused goes with an error status from the service and Failed with an answer that could
        // not be taken whole. Answer means that the body arrived and it was the reader that turned
        // it down, as with invalidxml and notxml.
        FetchOutcome outcome;
        // A busy answer is asked again once, which makes two. The other faults, and
        // busy503noretry, must not cause a second request.
        int requests;         // how many the service saw
        const char* message;  // the start of the operator's message
    };
    const Case cases[] = {
        {"nodata204", FetchOutcome::NoData, 1, "Нет данных для этого запроса"},
        {"nodata404", FetchOutcome::NoData, 1, "Нет данных для этого запроса"},
        {"bad400", FetchOutcome::Refused, 1,
         "Служба отклонила запрос (ответ 400):\r\nError 400: Unrecognized channel code BH#"},
        {"toolarge413", FetchOutcome::Refused, 1,
         "Запрос слишком велик для службы (ответ 413): сузьте выбор"},
        {"busy503", FetchOutcome::Refused, 2,
         "Служба занята (ответ 503) и после повторной попытки; попробуйте позже"},
        {"busy429", FetchOutcome::Refused, 2, "Служба занята (ответ 429) и после повторной"},
        {"busy503noretry", FetchOutcome::Refused, 1, "Служба занята (ответ 503); попробуйте позже"},
        {"error500", FetchOutcome::Refused, 1,
         "Ошибка на сервере службы (ответ 500):\r\nError 500: Internal Server Error"},
        {"halfbody", FetchOutcome::Failed, 1, "Файл StationXML повреждён или обрезан"},
        {"invalidxml", FetchOutcome::Answer, 1, "Файл StationXML повреждён или обрезан"},
        {"notxml", FetchOutcome::Answer, 1,
         "Файл не является документом FDSN StationXML: корневой элемент «html»"},
        {"huge", FetchOutcome::Failed, 1, "Файл StationXML слишком велик: больше 1 ГБ"},
        {"redirecthost", FetchOutcome::Failed, 1,
         "Сервер перенаправил запрос на адрес, по которому программа не переходит"},
        {"drip", FetchOutcome::Failed, 1, "Ответ сервера не получен целиком за 3 с"},
    };
    FetchSettings settings;
    // Must agree with the "3 с" in the message of the drip case. It also bounds the time that case
    // can take.
    settings.overallTimeoutSeconds = 3;
    for (const Case& c : cases) {
        // The log is shared with the other tests, so counting starts from its present length.
        const std::size_t before = Servers().Requests().size();
        StationFetch seen;
        const ResponseFile file = Fetch({.service = Servers().Fault(c.fault)}, settings, &seen);
        EXPECT_EQ(seen.outcome, c.outcome) << c.fault << ": " << seen.message;
        EXPECT_EQ(file.status, LOAD_INVALID) << c.fault;
        EXPECT_TRUE(file.blocks.empty()) << c.fault;
        EXPECT_EQ(file.message.rfind(c.message, 0), 0u) << c.fault << ": " << file.message;
        int asked = 0;
        const std::vector<std::string> requests = Servers().Requests();
        // The name is searched with a slash on both sides, so "busy503" does not match entries of
        // "busy503noretry".
        for (std::size_t r = before; r < requests.size(); ++r)
            asked += requests[r].find(std::string("/") + c.fault + "/") != std::string::npos;
        EXPECT_EQ(asked, c.requests) << c.fault;
    }
}

// After one 503 the second answer is the real one, and the refusal leaves no trace in the result:
// the same 10 epochs as the plain IU ANMO query gives above.
TEST(FetchStationXml, ABusyServiceIsAskedOnceMoreAfterItsRetryAfter) {
    const ResponseFile file =
        Fetch({.service = Servers().Fault("busyonce503"), .network = "IU", .station = "ANMO"});
    ASSERT_EQ(file.status, LOAD_OK) << file.message;
    EXPECT_EQ(file.blocks.size(), 10u);
}

// Counterpart of the redirecthost fault: a new port on the same host is accepted, another host is
// not. Getting location 00 alone shows that the selectors survive the redirect.
TEST(FetchStationXml, ARedirectToAnotherPortOfTheSameHostIsFollowed) {
    const ResponseFile file =
        Fetch({.service = Servers().Fault("redirectport"), .station = "ANMO", .location = "00"});
    ASSERT_EQ(file.status, LOAD_OK) << file.message;
    EXPECT_EQ(Ids(file), (std::set<std::string>{"IU.ANMO.00.BH1", "IU.ANMO.00.BH2",
                                                 "IU.ANMO.00.BHZ"}));
}

// A high ratio of unpacked to packed size is no reason to refuse an answer; what counts is the
// unpacked size against the limit, as the next test shows.
TEST(FetchStationXml, AnAnswerThatUnpacksToManyTimesItsSizeIsTaken) {
    const ResponseFile file = Fetch(
        {.service = Servers().Fault("padded"), .station = "ANMO", .location = "00"});
    ASSERT_EQ(file.status, LOAD_OK) << file.message;
    EXPECT_EQ(file.blocks.size(), 3u);
}

// The limit has to be applied while unpacking, since the size on the wire would pass it.
TEST(FetchStationXml, AnAnswerOverTheLimitIsRefusedAsTheReaderRefusesALargeFile) {
    FetchSettings settings;
    settings.maxBytes = 10000;  // the gzipped answer is smaller, what it unpacks to is not
    StationFetch seen;
    const ResponseFile file =
        Fetch({.service = Servers().Data(), .network = "IU", .station = "ANMO"}, settings, &seen);
    EXPECT_EQ(seen.outcome, FetchOutcome::Failed);
    EXPECT_EQ(file.status, LOAD_INVALID);
    // Compared with the reader's own text, so the operator reads the same words whether a large
    // document came from disk or from a service.
    EXPECT_EQ(file.message, Tr(kStationXmlTooLargeText));
}

// A cancelled fetch is kept apart from a failed one: its message is empty and the file is
// LOAD_CANCELLED, not LOAD_INVALID, so there is nothing to show the operator.
TEST(FetchStationXml, ACancelledFetchStopsAtOnceAndSaysNothing) {
    int progress = 0;
    FetchWatch watch;
    // The callback counts its calls and ignores the byte numbers; the count is what lets cancelled
    // turn true once data has begun to arrive.
    watch.progress = [&](std::int64_t, std::int64_t) { ++progress; };
    watch.cancelled = [&] { return progress > 0; };  // Cancel at the first byte
    // The default settings are used here, not the 3 second limit of the fault cases, so it is the
    // cancel and not a short timeout that ends the slow answer.
    StationFetch fetch = FetchStationXml({.service = Servers().Fault("drip")}, {}, watch);
    EXPECT_EQ(fetch.outcome, FetchOutcome::Cancelled);
    EXPECT_TRUE(fetch.message.empty());
    EXPECT_EQ(FetchedResponseFile(fetch).status, LOAD_CANCELLED);
    // and during the wait for a retry
    bool stop = false;
    // Clears the callback: a fetch has to work without progress reports.
    watch.progress = {};
    watch.cancelled = [&] { return stop; };
    // Control run with the same watch: as long as cancelled returns false the fetch goes through
    // its retry and ends as Refused.
    StationFetch busy = FetchStationXml({.service = Servers().Fault("busy503")}, {}, watch);
    EXPECT_EQ(busy.outcome, FetchOutcome::Refused);  // not cancelled: asked twice
    // The lambda holds stop by reference, so the same watch now reports a cancel. The flag is set
    // before the fetch starts, and the outcome must be Cancelled instead of the service's refusal.
    stop = true;
    busy = FetchStationXml({.service = Servers().Fault("busy503")}, {}, watch);
    EXPECT_EQ(busy.outcome, FetchOutcome::Cancelled);
}

// With no HTTP answer at all the outcome is Failed, not Refused.
TEST(FetchStationXml, NoServiceListeningIsAMessage) {
    // A port the data service had but no longer has is likely free; any refusal will do.
    const StationFetch fetch =
        FetchStationXml({.service = "http://127.0.0.1:1/fdsnws/station/1/"}, {});
    EXPECT_EQ(fetch.outcome, FetchOutcome::Failed);
    // Only the opening words are compared, because the text after the colon depends on how the
    // connection failed.
    EXPECT_EQ(fetch.message.rfind("Не удалось получить ответ службы: ", 0), 0u) << fetch.message;
}

}  // namespace
}  // namespace veskarin
