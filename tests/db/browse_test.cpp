#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browse/record_browser.h"
#include "browse/station_prefetch.h"
#include "browse/stored_rows.h"
#include "tests/db/browse_fixture.h"

namespace veskarin::test {
namespace {

using Entries = std::vector<std::string>;

class RecordBrowserTest : public BrowseTest {};

TEST_P(RecordBrowserTest, EmptyTableEmptiesThePanel) {
    // What an earlier cascade left must go.
    for (Selector* s :
         {&view.network, &view.station, &view.channel, &view.location, &view.interval}) {
        s->Fill({"OLD"}, false);
        s->Select(0);
    }
    view.row.text = "old text";
    view.row.sens = "1";
    view.row.freq = "2";
    view.row.sensLabel = "SENS (x)";
    memory.restoreSelection = true;
    memory.channel.station = "ARU";

    for (bool stationFirst : {true, false}) {
        memory.stationFirst = stationFirst;
        Step(BrowserStep::Fill);
        for (const Selector* s :
             {&view.network, &view.station, &view.channel, &view.location, &view.interval}) {
            EXPECT_TRUE(s->entries.empty());
            EXPECT_EQ(s->selected, -1);
        }
        EXPECT_EQ(view.row.text, "");
        EXPECT_EQ(view.row.sens, "");
        EXPECT_EQ(view.row.freq, "");
        EXPECT_EQ(view.row.sensLabel, "SENS");
        EXPECT_EQ(view.row.freqLabel, "FREQ");
    }
    // No row was shown, so the remembered selection still waits for the next cascade.
    EXPECT_TRUE(memory.restoreSelection);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(RecordBrowserTest, BothOrdersListSortedAndSelectFirstEntries) {
    StoredRow r;
    for (const char* net : {"KZ", "AB"}) {
        r.network = net;
        Put(r);
    }
    r.network = "KZ";
    r.station = "bor";  // sorted with the letter case ignored
    Put(r);
    r.station = "CHK";
    r.channel = "SHZ";
    Put(r);
    r.channel = "BHN";
    r.location = "01";
    Put(r);

    // A station under two networks: both listed, the first alphabetically selected.
    Step(BrowserStep::Fill);
    EXPECT_EQ(view.station.entries, (Entries{"ARU", "bor", "CHK"}));
    EXPECT_EQ(view.network.entries, (Entries{"AB", "KZ"}));
    EXPECT_EQ(Shown(), "AB|ARU|BHZ|00|2010.01.05 00:00:00");

    // The user picks another station: the lists below follow.
    view.station.Select(2);
    Step(BrowserStep::Station);
    EXPECT_EQ(view.network.entries, (Entries{"KZ"}));
    EXPECT_EQ(view.channel.entries, (Entries{"BHN", "SHZ"}));
    EXPECT_EQ(Shown(), "KZ|CHK|BHN|01|2010.01.05 00:00:00");

    // Network first refills everything from the network list, first entries everywhere.
    memory.stationFirst = false;
    Step(BrowserStep::Fill);
    EXPECT_EQ(view.network.entries, (Entries{"AB", "KZ"}));
    EXPECT_EQ(view.station.entries, (Entries{"ARU"}));
    EXPECT_EQ(Shown(), "AB|ARU|BHZ|00|2010.01.05 00:00:00");
    view.network.Select(1);
    Step(BrowserStep::Network);
    EXPECT_EQ(view.station.entries, (Entries{"ARU", "bor", "CHK"}));
    EXPECT_EQ(Shown(), "KZ|ARU|BHZ|00|2010.01.05 00:00:00");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(RecordBrowserTest, IntervalsLatestFirstWithEndsOnlyWhereStored) {
    StoredRow r;
    r.start = MakeTimestamp(2008, 3, 1, 12, 30, 15);
    r.end = MakeTimestamp(2010, 1, 5);
    r.sac = "old";
    Put(r);
    r.start = MakeTimestamp(2010, 1, 5);
    r.end.reset();
    r.sac = "latest";
    Put(r);
    r.start = MakeTimestamp(2005, 10, 2, 1, 2, 3);
    r.end = MakeTimestamp(2008, 3, 1, 12, 30, 15);
    r.sac = "oldest";
    Put(r);

    Step(BrowserStep::Fill);
    EXPECT_EQ(view.interval.entries,
              (Entries{"2010.01.05 00:00:00", "2008.03.01 12:30:15 / 2010.01.05 00:00:00",
                       "2005.10.02 01:02:03 / 2008.03.01 12:30:15"}));
    EXPECT_EQ(view.interval.selected, 0);
    EXPECT_EQ(view.row.text, "latest");

    // The row of an interval with an end is found by its start alone.
    for (int i : {1, 2}) {
        view.interval.Select(i);
        Step(BrowserStep::Interval);
        EXPECT_EQ(view.row.text, i == 1 ? "old" : "oldest");
    }

    // A remembered start picks its interval.
    memory.restoreSelection = true;
    memory.time = "2008.03.01";
    Step(BrowserStep::Fill);
    EXPECT_EQ(view.interval.selected, 1);
    EXPECT_EQ(view.row.text, "old");
    EXPECT_FALSE(memory.restoreSelection);
}

TEST_P(RecordBrowserTest, ShownRowTextValuesAndView) {
    struct Case {
        const char* name;
        std::optional<std::string> sac, fap;
        std::optional<double> sens, freq;
        const char *text, *sensText, *freqText, *fapText;
        // clang-format off
    } cases[] = {
        {"pieces", "A|B\tb|C", "1 2 3", 0.000123, 1500, "A\r\nB b\r\nC", "0.000123", "1500",
         "1 2 3"},
        {"line ends", "A\r\nB\nC\r\n", std::nullopt, 1e-5, 2.5e20, "A\r\nB\r\nC\r\n",
         "1e-005", "2.5e+020", ""},
        // A row of FAP alone is shown in the FAP view, whichever view was chosen before.
        {"null sac, null sens", std::nullopt, "F|G", std::nullopt, 0.5, "F\r\nG", "0", "0.5",
         "F\r\nG"},
    };
    // clang-format on
    StoredRow r;
    for (int year = 2001; const Case& c : cases) {
        r.station = c.name[0] == 'p' ? "PCS" : c.name[0] == 'l' ? "LIN" : "NUL";
        r.start = MakeTimestamp(year++, 1, 1);
        r.sac = c.sac;
        r.fap = c.fap;
        r.sens = c.sens;
        r.freq = c.freq;
        Put(r);
    }
    for (int i = 0; const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory.restoreSelection = true;
        memory.channel.station = i == 0 ? "PCS" : i == 1 ? "LIN" : "NUL";
        ++i;
        memory.viewSac = true;
        Step(BrowserStep::Fill);
        EXPECT_EQ(view.row.text, c.text);
        EXPECT_EQ(view.row.sens, c.sensText);
        EXPECT_EQ(view.row.freq, c.freqText);
        EXPECT_EQ(memory.viewSac, c.sac.has_value());
        // The operator's choice of the view is kept, even where it shows nothing.
        memory.viewSac = false;
        Step(BrowserStep::View);
        EXPECT_EQ(view.row.text, c.fapText);
        EXPECT_EQ(view.row.sens, c.sensText);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(RecordBrowserTest, UnitLabelsAndUnknownCodes) {
    AllowUnknownUnits();
    StoredRow r;
    r.station = "AAA";
    r.idSens = 1;
    r.idFreq = 1;
    Put(r);
    r.station = "BBB";
    r.idSens = 99;  // no such unit: the label keeps what the row before had
    r.idFreq = 0;
    Put(r);
    r.station = "CCC";
    r.idSens.reset();  // looked up as code 0
    r.idFreq.reset();
    Put(r);

    Step(BrowserStep::Fill);
    EXPECT_EQ(view.station.Selected(), "AAA");
    EXPECT_EQ(view.row.sensLabel, "SENS (counts*sec/m)");
    EXPECT_EQ(view.row.freqLabel, "FREQ (rad/sec)");
    view.station.Select(1);
    Step(BrowserStep::Station);
    EXPECT_EQ(view.row.sensLabel, "SENS (counts*sec/m)");
    EXPECT_EQ(view.row.freqLabel, "FREQ (Hz)");
    view.station.Select(2);
    Step(BrowserStep::Station);
    EXPECT_EQ(view.row.sensLabel, "SENS (counts/m)");
    EXPECT_EQ(view.row.freqLabel, "FREQ (Hz)");

    // Without the unit tables the labels keep their texts too.
    Exec("DROP TABLE ID_FREQ");
    view.station.Select(0);
    Step(BrowserStep::Station);
    EXPECT_EQ(view.row.sensLabel, "SENS (counts*sec/m)");
    EXPECT_EQ(view.row.freqLabel, "FREQ (Hz)");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(RecordBrowserTest, RememberedCodesAndTheTwoSearchStarts) {
    StoredRow r;
    for (const char* chan : {"BHZ1", "BHZ"}) {
        r.channel = chan;
        Put(r);
    }
    r.station = "ZZZ";
    Put(r);

    memory.restoreSelection = true;
    memory.channel.station = "aru";  // the letter case does not matter
    memory.channel.channel = "BHZ";
    memory.channel.location = "00";
    Step(BrowserStep::Fill);  // station first: the channel search starts at the first entry
    EXPECT_EQ(view.channel.entries, (Entries{"BHZ", "BHZ1"}));
    EXPECT_EQ(Shown(), "KQZ|ARU|BHZ|00|2010.01.05 00:00:00");
    EXPECT_FALSE(memory.restoreSelection);
    EXPECT_FALSE(memory.loadFileAfterFill);

    memory.restoreSelection = true;
    memory.stationFirst = false;
    Step(BrowserStep::Fill);  // network first: after the station it starts at the second
    EXPECT_EQ(Shown(), "KQZ|ARU|BHZ1|00|2010.01.05 00:00:00");
    EXPECT_FALSE(memory.loadFileAfterFill);

    // Without a remembered selection every list takes its first entry.
    Step(BrowserStep::Fill);
    EXPECT_EQ(Shown(), "KQZ|ARU|BHZ|00|2010.01.05 00:00:00");
}

TEST_P(RecordBrowserTest, MissingRememberedCodesAndTheLoadFlag) {
    StoredRow r;
    r.station = "BBB";
    Put(r);
    r.station = "CCC";
    Put(r);
    struct Case {
        bool stationFirst;
        const char *network, *station, *channel, *location;
        const char* shown;
        bool loadFlag;
        // clang-format off
    } cases[] = {
        {true, "", "NONE", "", "", "KQZ|BBB|BHZ|00|2010.01.05 00:00:00", false},
        {true, "XX", "CCC", "", "", "KQZ|CCC|BHZ|00|2010.01.05 00:00:00", false},
        {true, "", "CCC", "LHZ", "", "KQZ|CCC|BHZ|00|2010.01.05 00:00:00", true},
        {true, "", "CCC", "BHZ", "11", "KQZ|CCC|BHZ|00|2010.01.05 00:00:00", true},
        {false, "XX", "CCC", "", "", "KQZ|CCC|BHZ|00|2010.01.05 00:00:00", false},
        {false, "", "NONE", "", "", "KQZ|BBB|BHZ|00|2010.01.05 00:00:00", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.station) + "/" + c.channel + "/" + c.location);
        memory = BrowserMemory{};
        memory.stationFirst = c.stationFirst;
        memory.restoreSelection = true;
        memory.channel.network = c.network;
        memory.channel.station = c.station;
        memory.channel.channel = c.channel;
        memory.channel.location = c.location;
        Step(BrowserStep::Fill);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(memory.loadFileAfterFill, c.loadFlag);
    }
}

// The whole state after a cascade, one case a line: each list as "entries[selected]".
TEST_P(RecordBrowserTest, CascadeCasesGiveTheWholeState) {
    StoredRow r;
    // "tmk2" sorts before "TMKX": the letter case is ignored, byte by byte.
    for (const char* station : {"TMK", "TMKX", "tmk2", "VSK"}) {
        r.station = station;
        Put(r);
    }
    r.station = "TMK";
    r.network = "AA";
    r.channel = "SHZ";
    Put(r);
    r.location = "01";
    r.start = MakeTimestamp(2012, 1, 1);
    Put(r);
    r.end = MakeTimestamp(2012, 1, 1);
    r.start = MakeTimestamp(2011, 1, 1);
    Put(r);

    auto state = [this] {
        std::string out;
        for (const Selector* s :
             {&view.network, &view.station, &view.channel, &view.location, &view.interval}) {
            for (std::size_t i = 0; i < s->entries.size(); ++i)
                out += (i ? "," : "") + s->entries[i];
            out += "[" + std::to_string(s->selected) + "] ";
        }
        return out + (memory.loadFileAfterFill ? "load" : "-");
    };
    struct Case {
        const char* name;
        bool stationFirst, restore;
        ChannelId remembered;
        const char* time;
        const char* state;
        // clang-format off
    } cases[] = {
        {"first entries, station first", true, false, {"KQZ", "VSK", "00", "BHZ"}, "",
         "AA,KQZ[0] TMK,tmk2,TMKX,VSK[0] SHZ[0] 00,01[0] 2010.01.05 00:00:00[0] -"},
        {"first entries, network first", false, false, {"KQZ", "VSK", "00", "BHZ"}, "",
         "AA,KQZ[0] TMK[0] SHZ[0] 00,01[0] 2010.01.05 00:00:00[0] -"},
        {"a station by prefix, case ignored", true, true, {"", "tmkx", "", ""}, "",
         "KQZ[0] TMK,tmk2,TMKX,VSK[2] BHZ[0] 00[0] 2010.01.05 00:00:00[0] -"},
        {"a partial code takes the first that begins so", true, true, {"", "TM", "", ""}, "",
         "AA,KQZ[0] TMK,tmk2,TMKX,VSK[0] SHZ[0] 00,01[0] 2010.01.05 00:00:00[0] -"},
        {"every code and the interval", true, true, {"AA", "TMK", "01", "SHZ"}, "2011",
         "AA,KQZ[0] TMK,tmk2,TMKX,VSK[0] SHZ[0] 00,01[1] "
         "2012.01.01 00:00:00,2011.01.01 00:00:00 / 2012.01.01 00:00:00[1] -"},
        {"a missing channel selects the first and asks for the load", true, true,
         {"KQZ", "TMK", "00", "LHZ"}, "",
         "AA,KQZ[1] TMK,tmk2,TMKX,VSK[0] BHZ[0] 00[0] 2010.01.05 00:00:00[0] load"},
        {"a missing network does not", true, true, {"ZZ", "VSK", "", ""}, "",
         "KQZ[0] TMK,tmk2,TMKX,VSK[3] BHZ[0] 00[0] 2010.01.05 00:00:00[0] -"},
        {"network first: a missing station asks for the load", false, true,
         {"KQZ", "XYZ", "", ""}, "",
         "AA,KQZ[1] TMK,tmk2,TMKX,VSK[0] BHZ[0] 00[0] 2010.01.05 00:00:00[0] load"},
        {"network first: the channel search starts at the second", false, true,
         {"AA", "TMK", "", "S"}, "",
         "AA,KQZ[0] TMK[0] SHZ[0] 00,01[0] 2010.01.05 00:00:00[0] -"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory = BrowserMemory{};
        view = BrowserView{};
        memory.stationFirst = c.stationFirst;
        memory.restoreSelection = c.restore;
        memory.channel = c.remembered;
        memory.time = c.time;
        Step(BrowserStep::Fill);
        EXPECT_EQ(state(), c.state);
        // A row was shown, so nothing waits to be restored.
        EXPECT_FALSE(memory.restoreSelection);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// The companion shows a row only when the prefix matching lands on exactly its codes and
// start: a partial or differently cased code names no row.
TEST_P(RecordBrowserTest, ExactRowOnlyForTheWholeCodes) {
    StoredRow r;
    for (const char* station : {"TMK", "TMKX"}) {
        r.station = station;
        Put(r);
    }
    struct Case {
        ChannelId id;
        const char* time;
        bool shown;
        const char* station;  // what the browser selected
        std::size_t listed;   // the stations listed: the row's own only when it is shown
        // clang-format off
    } cases[] = {
        {{"KQZ", "TMK", "00", "BHZ"}, "2010.01.05 00:00:00", true, "TMK", 1},
        {{"KQZ", "TMKX", "00", "BHZ"}, "2010.01.05 00:00:00", true, "TMKX", 1},
        {{"KQZ", "TM", "00", "BHZ"}, "2010.01.05 00:00:00", false, "TMK", 2},
        {{"KQZ", "tmkx", "00", "BHZ"}, "2010.01.05 00:00:00", false, "TMKX", 2},
        {{"KQZ", "TMK", "00", "BH"}, "2010.01.05 00:00:00", false, "TMK", 2},
        {{"KQZ", "TMK", "00", "BHZ"}, "2010.01.05", false, "TMK", 2},
        {{"KQZ", "NONE", "00", "BHZ"}, "2010.01.05 00:00:00", false, "TMK", 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.station + "/" + c.id.channel + "/" + c.time);
        memory = BrowserMemory{};
        view = BrowserView{};
        const ShowRowOutcome outcome = ShowExactRow(db, c.id, c.time, memory, view);
        EXPECT_EQ(outcome.shown, c.shown);
        EXPECT_TRUE(outcome.notices.empty());
        EXPECT_EQ(view.station.Selected(), c.station);
        EXPECT_EQ(view.station.entries.size(), c.listed);
        EXPECT_EQ(memory.channel, c.id);
    }
}

// The listing of stored rows: only the codes given, whole codes (no prefix), in the order of
// the codes and the start; NULL numbers and texts as absent.
TEST_P(RecordBrowserTest, ListingKeepsToTheGivenCodes) {
    StoredRow r;
    r.end = MakeTimestamp(2012, 3, 1);
    r.fap = "1 2 3";
    Put(r);
    r.start = MakeTimestamp(2012, 3, 1);
    r.end.reset();
    r.sac.reset();
    r.sens.reset();
    Put(r);
    r.station = "AR";
    r.network = "O'B";
    r.fap.reset();
    r.freq.reset();
    Put(r);

    auto line = [](const StoredRowSummary& row) {
        return DottedId(row.channel) + " " + FormatTimestamp(row.interval.start) +
               (row.interval.end ? "-" + FormatTimestamp(*row.interval.end) : "") + " " +
               (row.hasSac ? "S" : "") + (row.hasFap ? "F" : "") + " " +
               (row.sens ? std::to_string(*row.sens) : "-") + " " +
               (row.freq ? std::to_string(*row.freq) : "-");
    };
    const std::string aruOld =
        "KQZ.ARU.00.BHZ 2010.01.05 00:00:00-2012.03.01 00:00:00 SF 2.500000 1.000000";
    const std::string aruNew = "KQZ.ARU.00.BHZ 2012.03.01 00:00:00 F - 1.000000";
    const std::string ar = "O'B.AR.00.BHZ 2012.03.01 00:00:00  - -";
    struct Case {
        StoredRowFilter filter;
        std::vector<std::string> rows;
    } cases[] = {
        {{}, {aruOld, aruNew, ar}},
        {{.station = "ARU"}, {aruOld, aruNew}},
        {{.station = "AR"}, {ar}},
        {{.network = "O'B", .location = "00"}, {ar}},
        {{.network = "KQZ", .channel = "BHZ", .location = "01"}, {}},
        {{.station = "' OR '1'='1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.station.value_or("*") + "/" + c.filter.network.value_or("*"));
        const StoredRowList list = ListStoredRows(db, c.filter);
        EXPECT_EQ(list.failure, "");
        std::vector<std::string> rows;
        for (const StoredRowSummary& row : list.rows) rows.push_back(line(row));
        EXPECT_EQ(rows, c.rows);
    }
    Exec("DROP TABLE CALIBRATION");
    const StoredRowList failed = ListStoredRows(db, {});
    EXPECT_NE(failed.failure, "");
    EXPECT_TRUE(failed.rows.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(RecordBrowserTest, EightCharacterCodeIsListedCutAndMatchesNothing) {
    StoredRow r;
    r.station = "ABCDEFGH";
    Put(r);
    Step(BrowserStep::Fill);
    EXPECT_EQ(view.station.entries, Entries{});
    EXPECT_EQ(view.row.sensLabel, "SENS");
    // The cut code finds no network, so the cascade ends with an empty panel.
    view.station.Fill({"ABCDEFG"}, true);
    view.station.Select(0);
    Step(BrowserStep::Station);
    EXPECT_EQ(view.network.entries, Entries{});
    EXPECT_EQ(view.station.entries, Entries{});
}

TEST_P(RecordBrowserTest, FailedQueryIsReportedAndEmptiesThePanel) {
    Put(StoredRow{});
    Step(BrowserStep::Fill);
    ASSERT_EQ(view.station.entries, Entries{"ARU"});
    Exec("DROP TABLE CALIBRATION");
    Step(BrowserStep::Station);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Неизвестная ошибка");
    EXPECT_EQ(boxes.boxes[0].icon(), MB_ICONEXCLAMATION);
    EXPECT_FALSE(boxes.boxes[0].text.empty());
    EXPECT_EQ(view.station.entries, Entries{});
    EXPECT_EQ(view.row.text, "");

    // Without a connection nothing is called and nothing changes.
    view.station.Fill({"KEEP"}, true);
    db.Disconnect();
    Step(BrowserStep::Fill);
    EXPECT_EQ(view.station.entries, Entries{"KEEP"});
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

VESKARIN_ON_ALL_ENGINES(RecordBrowserTest);

// The station list read on a connection of its own beside the window's start: a server's list
// in list order, for a connection of the same settings only, and once; the fill that takes it
// shows what its own query would have shown.
class StationPrefetchTest : public BrowseTest {
protected:
    // Stations of mixed letter case, stored out of order, one of them under two networks.
    void PutStations() {
        StoredRow r;
        for (const char* sta : {"ZZZ", "abd", "ABC", "M01"}) {
            r.station = sta;
            Put(r);
        }
        r.network = "AB";
        r.station = "M01";
        Put(r);
    }
};

TEST_P(StationPrefetchTest, TheListReadBesideTheStartIsTheFillsOwn) {
    if (engine().kind == DBMS_SQLITE) GTEST_SKIP() << "nothing is read on a file database";
    PutStations();
    StationPrefetch prefetch(engine().dsn, engine().user, engine().password);
    const std::optional<Entries> read = prefetch.Take(db);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (Entries{"ABC", "abd", "M01", "ZZZ"}));
    EXPECT_FALSE(prefetch.Take(db).has_value()) << "taken twice";

    ShowNotices(boxes, Browse(db, BrowserStep::Fill, memory, view, read));
    const BrowserView taken = view;
    view = {};
    Step(BrowserStep::Fill);
    for (Selector BrowserView::*s : {&BrowserView::network, &BrowserView::station,
                                     &BrowserView::channel, &BrowserView::location,
                                     &BrowserView::interval}) {
        EXPECT_EQ((taken.*s).entries, (view.*s).entries);
        EXPECT_EQ((taken.*s).selected, (view.*s).selected);
    }
    EXPECT_EQ(taken.row.text, view.row.text);
    EXPECT_EQ(view.station.entries, (Entries{"ABC", "abd", "M01", "ZZZ"}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(StationPrefetchTest, AListReadOnOtherSettingsOrARefusedConnectionIsNone) {
    if (engine().kind == DBMS_SQLITE) GTEST_SKIP() << "nothing is read on a file database";
    PutStations();
    {
        StationPrefetch other(engine().dsn, engine().limitedUser, engine().password);
        EXPECT_FALSE(other.Take(db).has_value()) << "read as another login";
    }
    {
        StationPrefetch refused(engine().dsn, engine().user, "wrong password");
        EXPECT_FALSE(refused.Take(db).has_value());
    }
    {
        StationPrefetch same(engine().dsn, engine().user, engine().password);
        db.Disconnect();
        EXPECT_FALSE(same.Take(db).has_value()) << "taken for a closed connection";
    }
    EXPECT_TRUE(boxes.boxes.empty()) << "a refusal beside the start is the window's to tell";
}

// A file database answers at once: nothing is read beside the start.
TEST_P(StationPrefetchTest, NothingIsReadBesideTheStartOnAServerlessDatabase) {
    if (engine().kind != DBMS_SQLITE) GTEST_SKIP() << "a server";
    PutStations();
    StationPrefetch prefetch(engine().dsn, engine().user, engine().password);
    EXPECT_FALSE(prefetch.Take(db).has_value());
}

VESKARIN_ON_ALL_ENGINES(StationPrefetchTest);

}  // namespace
}  // namespace veskarin::test
