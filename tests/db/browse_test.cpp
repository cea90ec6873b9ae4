#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/record_browser.h"
#include "tests/db/browse_fixture.h"

namespace veskarin::test {
namespace {

using Entries = std::vector<std::string>;

class RecordBrowserTest : public BrowseTest {};

TEST_P(RecordBrowserTest, EmptyTableEmptiesThePanel) {
    // What an earlier cascade left must go.
    for (int id : {IDC_NETWORK, IDC_STATION, IDC_CHANNEL, IDC_LOCATION, IDC_TIME}) {
        controls.AddString(id, "OLD");
        controls.SetCurSel(id, 0);
    }
    controls.SetDlgItemText(IDC_STORED_TEXT, "old text");
    controls.SetDlgItemText(IDC_SENS, "1");
    controls.SetDlgItemText(IDC_FREQ, "2");
    controls.SetDlgItemText(IDC_SENS_LABEL, "SENS (x)");
    controls.ShowItem(IDC_FREQ_LABEL, false);
    memory.m_bRestoreSelection = true;
    memory.m_strStation = "ARU";

    for (bool stationFirst : {true, false}) {
        memory.m_bStationFirst = stationFirst;
        Browser().FillSelectors();
        for (int id : {IDC_NETWORK, IDC_STATION, IDC_CHANNEL, IDC_LOCATION, IDC_TIME})
            EXPECT_TRUE(controls.Entries(id).empty()) << id;
        EXPECT_EQ(controls.GetDlgItemText(IDC_STORED_TEXT), "");
        EXPECT_EQ(controls.GetDlgItemText(IDC_SENS), "");
        EXPECT_EQ(controls.GetDlgItemText(IDC_FREQ), "");
        EXPECT_EQ(controls.GetDlgItemText(IDC_SENS_LABEL), "SENS");
        EXPECT_EQ(controls.GetDlgItemText(IDC_FREQ_LABEL), "FREQ");
        EXPECT_TRUE(controls.IsShown(IDC_FREQ_LABEL));
    }
    // No row was shown, so the remembered selection still waits for the next cascade.
    EXPECT_TRUE(memory.m_bRestoreSelection);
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
    Browser().FillSelectors();
    EXPECT_EQ(controls.Entries(IDC_STATION), (Entries{"ARU", "bor", "CHK"}));
    EXPECT_EQ(controls.Entries(IDC_NETWORK), (Entries{"AB", "KZ"}));
    EXPECT_EQ(Shown(), "AB|ARU|BHZ|00|2010.01.05 00:00:00");

    // The user picks another station: the lists below follow.
    controls.SetCurSel(IDC_STATION, 2);
    Browser().OnSelchangeStation();
    EXPECT_EQ(controls.Entries(IDC_NETWORK), (Entries{"KZ"}));
    EXPECT_EQ(controls.Entries(IDC_CHANNEL), (Entries{"BHN", "SHZ"}));
    EXPECT_EQ(Shown(), "KZ|CHK|BHN|01|2010.01.05 00:00:00");

    // Network first refills everything from the network list, first entries everywhere.
    memory.m_bStationFirst = false;
    Browser().FillSelectors();
    EXPECT_EQ(controls.Entries(IDC_NETWORK), (Entries{"AB", "KZ"}));
    EXPECT_EQ(controls.Entries(IDC_STATION), (Entries{"ARU"}));
    EXPECT_EQ(Shown(), "AB|ARU|BHZ|00|2010.01.05 00:00:00");
    controls.SetCurSel(IDC_NETWORK, 1);
    Browser().OnSelchangeNetwork();
    EXPECT_EQ(controls.Entries(IDC_STATION), (Entries{"ARU", "bor", "CHK"}));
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

    Browser().FillSelectors();
    EXPECT_EQ(controls.Entries(IDC_TIME),
              (Entries{"2010.01.05 00:00:00", "2008.03.01 12:30:15 / 2010.01.05 00:00:00",
                       "2005.10.02 01:02:03 / 2008.03.01 12:30:15"}));
    EXPECT_EQ(controls.GetCurSel(IDC_TIME), 0);
    EXPECT_EQ(controls.GetDlgItemText(IDC_STORED_TEXT), "latest");

    // The row of an interval with an end is found by its start alone.
    for (int i : {1, 2}) {
        controls.SetCurSel(IDC_TIME, i);
        Browser().OnSelchangeTime();
        EXPECT_EQ(controls.GetDlgItemText(IDC_STORED_TEXT), i == 1 ? "old" : "oldest");
    }

    // A remembered start picks its interval.
    memory.m_bRestoreSelection = true;
    memory.m_strTime = "2008.03.01";
    Browser().FillSelectors();
    EXPECT_EQ(controls.GetCurSel(IDC_TIME), 1);
    EXPECT_EQ(controls.GetDlgItemText(IDC_STORED_TEXT), "old");
    EXPECT_FALSE(memory.m_bRestoreSelection);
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
        {"null sac, null sens", std::nullopt, "F|G", std::nullopt, 0.5, "", "0", "0.5",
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
        memory.m_bRestoreSelection = true;
        memory.m_strStation = i == 0 ? "PCS" : i == 1 ? "LIN" : "NUL";
        ++i;
        memory.m_bViewSac = true;
        Browser().FillSelectors();
        EXPECT_EQ(controls.GetDlgItemText(IDC_STORED_TEXT), c.text);
        EXPECT_EQ(controls.GetDlgItemText(IDC_SENS), c.sensText);
        EXPECT_EQ(controls.GetDlgItemText(IDC_FREQ), c.freqText);
        memory.m_bViewSac = false;
        Browser().OnSelchangeTime();
        EXPECT_EQ(controls.GetDlgItemText(IDC_STORED_TEXT), c.fapText);
        EXPECT_EQ(controls.GetDlgItemText(IDC_SENS), c.sensText);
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

    Browser().FillSelectors();
    EXPECT_EQ(controls.Selected(IDC_STATION), "AAA");
    EXPECT_EQ(controls.GetDlgItemText(IDC_SENS_LABEL), "SENS (counts*sec/m)");
    EXPECT_EQ(controls.GetDlgItemText(IDC_FREQ_LABEL), "FREQ (rad/sec)");
    controls.SetCurSel(IDC_STATION, 1);
    Browser().OnSelchangeStation();
    EXPECT_EQ(controls.GetDlgItemText(IDC_SENS_LABEL), "SENS (counts*sec/m)");
    EXPECT_EQ(controls.GetDlgItemText(IDC_FREQ_LABEL), "FREQ (Hz)");
    controls.SetCurSel(IDC_STATION, 2);
    Browser().OnSelchangeStation();
    EXPECT_EQ(controls.GetDlgItemText(IDC_SENS_LABEL), "SENS (counts/m)");
    EXPECT_EQ(controls.GetDlgItemText(IDC_FREQ_LABEL), "FREQ (Hz)");

    // Without the unit tables the labels keep their texts too.
    Exec("DROP TABLE ID_FREQ");
    controls.SetCurSel(IDC_STATION, 0);
    Browser().OnSelchangeStation();
    EXPECT_EQ(controls.GetDlgItemText(IDC_SENS_LABEL), "SENS (counts*sec/m)");
    EXPECT_EQ(controls.GetDlgItemText(IDC_FREQ_LABEL), "FREQ (Hz)");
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

    memory.m_bRestoreSelection = true;
    memory.m_strStation = "aru";  // the letter case does not matter
    memory.m_strChannel = "BHZ";
    memory.m_strLocation = "00";
    Browser().FillSelectors();  // station first: the channel search starts at the first entry
    EXPECT_EQ(controls.Entries(IDC_CHANNEL), (Entries{"BHZ", "BHZ1"}));
    EXPECT_EQ(Shown(), "KQZ|ARU|BHZ|00|2010.01.05 00:00:00");
    EXPECT_FALSE(memory.m_bRestoreSelection);
    EXPECT_FALSE(memory.m_bLoadFileAfterFill);

    memory.m_bRestoreSelection = true;
    memory.m_bStationFirst = false;
    Browser().FillSelectors();  // network first: after the station it starts at the second
    EXPECT_EQ(Shown(), "KQZ|ARU|BHZ1|00|2010.01.05 00:00:00");
    EXPECT_FALSE(memory.m_bLoadFileAfterFill);

    // Without a remembered selection every list takes its first entry.
    Browser().FillSelectors();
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
        memory = BrowserMemoryValues{};
        memory.m_bStationFirst = c.stationFirst;
        memory.m_bRestoreSelection = true;
        memory.m_strNetwork = c.network;
        memory.m_strStation = c.station;
        memory.m_strChannel = c.channel;
        memory.m_strLocation = c.location;
        Browser().FillSelectors();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(memory.m_bLoadFileAfterFill, c.loadFlag);
    }
}

TEST_P(RecordBrowserTest, EightCharacterCodeIsListedCutAndMatchesNothing) {
    StoredRow r;
    r.station = "ABCDEFGH";
    Put(r);
    Browser().FillSelectors();
    EXPECT_EQ(controls.Entries(IDC_STATION), Entries{});
    EXPECT_EQ(controls.GetDlgItemText(IDC_SENS_LABEL), "SENS");
    // The cut code finds no network, so the cascade ends with an empty panel.
    controls.AddString(IDC_STATION, "ABCDEFG");
    controls.SetCurSel(IDC_STATION, 0);
    Browser().OnSelchangeStation();
    EXPECT_EQ(controls.Entries(IDC_NETWORK), Entries{});
    EXPECT_EQ(controls.Entries(IDC_STATION), Entries{});
}

TEST_P(RecordBrowserTest, FailedQueryIsReportedAndEmptiesThePanel) {
    Put(StoredRow{});
    Browser().FillSelectors();
    ASSERT_EQ(controls.Entries(IDC_STATION), Entries{"ARU"});
    Exec("DROP TABLE CALIBRATION");
    Browser().OnSelchangeStation();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Неизвестная ошибка");
    EXPECT_EQ(boxes.boxes[0].icon(), MB_ICONEXCLAMATION);
    EXPECT_FALSE(boxes.boxes[0].text.empty());
    EXPECT_EQ(controls.Entries(IDC_STATION), Entries{});
    EXPECT_EQ(controls.GetDlgItemText(IDC_STORED_TEXT), "");

    // Without a connection nothing is called and nothing changes.
    controls.AddString(IDC_STATION, "KEEP");
    db.Disconnect();
    Browser().FillSelectors();
    EXPECT_EQ(controls.Entries(IDC_STATION), Entries{"KEEP"});
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

VESKARIN_ON_ALL_ENGINES(RecordBrowserTest);

}  // namespace
}  // namespace veskarin::test
