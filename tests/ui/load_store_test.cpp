// The right panel through the real main window: loading files of each layout, the SITECHAN
// completion, the CALIB value as the operator types, and storing with the interval dialog.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/statement.h"
#include "formats/c_format.h"
#include "formats/timestamp.h"
#include "import/ui/interval_dlg.h"
#include "platform/busy_cursor.h"
#include "resources/templates.h"
#include "tests/core/hostile_files.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/real_input.h"
#include "translations/translations.h"

namespace veskarin::test {
namespace {

// The header has no location line, and its start is written as year and day of year: day 032 of
// 2005 is 1 February, which the panel shows as 2005.02.01. Several tests depend on both facts.
constexpr const char* kAsteriskSac =
    "* ****************************\n"
    "* Network           : XX\n"
    "* Station           : ABC\n"
    "* Component         : BHZ\n"
    "* Start             : 2005,032,10:20:30.0000\n"
    "* ****************************\n"
    "ZEROS 3\n"
    "POLES 2\n"
    "-4.44 4.44\n"
    "-4.44 -4.44\n"
    "CONSTANT 0.4\n";

// The second column is 200 times the first, which keeps the expected CALIB values easy to work
// out: they are 1e18 divided by it, so 1.0 gives 1e18 / 200 = 5e+015.
constexpr const char* kTwoPointFap = "1.0 200 0\n2.0 400 0\n";

// With VESKARIN_SCREENSHOT_DIR set, the window is kept as a picture under that name.
void Keep(Dialog& d, const char* name) {
    const char* dir = std::getenv("VESKARIN_SCREENSHOT_DIR");
    if (!dir) return;
    // The ".png" ending also tells QPixmap::save which picture format to write.
    d.Window()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// Scripts the dialogs around the right panel: Choose decides what the file and format dialogs
// answer, Texts reads back the message boxes, and Stored reads back the table. Tests add their own
// handlers in `on` for the other dialogs.
class LoadStore : public AppTest {
protected:
    // The connection settings go into the ini file, which lets the tests here call RunMain with no
    // arguments and still work on the ABC database.
    void SetUp() override {
        AppTest::SetUp();
        WriteFile(LocalIni(), "[DATABASE]\r\nODBC=ABC\r\nUSER=u\r\nPASSWORD=p\r\n");
    }
    // The path of a response file written into the working folder.
    std::string Fixture(const std::string& name, const std::string& content) {
        WriteFile(work / name, content);
        return work / name;
    }
    // The file dialog chooses `path`; a header-less file is answered with `choice`
    // (IDC_FORMAT_SAC, IDC_FORMAT_FAP_KVQ, IDC_FORMAT_FAP_GSE2, or 0 for Cancel).
    void Choose(const std::string& path, int choice = IDC_FORMAT_SAC) {
        // The path is captured by value because the handler runs long after Choose has returned.
        // Assigning replaces the former handler, so a test can call Choose again while the window
        // is open to change what the next load picks. Requests to save a file are declined.
        script.chooseFile = [path](const FileDialogRequest& r) -> std::optional<std::string> {
            if (r.save) return std::nullopt;
            return path;
        };
        // Takes effect only if the program asks for the format; for a file whose header already
        // identifies it, the choice goes unused.
        on[IDD_FILE_FORMAT] = [choice](Dialog& d) {
            if (choice == 0) {
                d.Click(IDCANCEL);
                return;
            }
            d.CheckRadioButton(IDC_FORMAT_SAC, IDC_FORMAT_FAP_GSE2, choice);
            if (choice != IDC_FORMAT_SAC) d.CheckDlgButton(IDC_FORMAT_SAC, false);
            d.Click(IDOK);
        };
    }
    // Gives the texts of the boxes under one caption, so comparing with a one-element vector
    // checks both the wording and that the box came exactly once.
    std::vector<std::string> Texts(const std::string& caption) const {
        std::vector<std::string> t;
        for (const auto& b : BoxesCaptioned(caption)) t.push_back(b.text);
        return t;
    }
    // Rows of CALIBRATION read on a connection of the test's own.
    std::vector<std::string> Stored(DbConnection& db) {
        std::vector<std::string> rows;
        Statement stmt(db);
        // The bound columns are buffers that belong to the statement and are refilled by each
        // Fetch. Their numbers must follow the order of the SELECT list below, and a row has to be
        // copied into a string before the next Fetch.
        TextColumn& net = stmt.BindTextColumn(1, 8);
        TextColumn& loc = stmt.BindTextColumn(2, 8);
        TextColumn& sta = stmt.BindTextColumn(3, 8);
        TextColumn& chan = stmt.BindTextColumn(4, 8);
        TimestampColumn& start = stmt.BindTimestampColumn(5);
        TimestampColumn& end = stmt.BindTimestampColumn(6);
        ShortColumn& sensUnit = stmt.BindShortColumn(7);
        TextColumn& sac = stmt.BindTextColumn(8, kResponseTextSize);
        EXPECT_TRUE(
            stmt.ExecDirect("SELECT NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,ID_SENS,"
                            "SAC FROM CALIBRATION ORDER BY STARTDATE"));
        // An open interval has a null ENDDATE, so the null flag is tested before the value is
        // formatted. Sorting by STARTDATE gives the rows a fixed order for the comparisons.
        while (stmt.Fetch())
            rows.push_back(net.str() + " " + loc.str() + " " + sta.str() + " " + chan.str() + " " +
                           FormatTimestamp(start.value) + " / " +
                           (end.isNull() ? "NULL" : FormatTimestamp(end.value)) + " " +
                           std::to_string(sensUnit.value) + " " + sac.str());
        return rows;
    }
};

TEST_F(LoadStore, AsteriskHeaderFillsThePanelAndKeepsWhatItDoesNotSupply) {
    Choose(Fixture("abc.sac", kAsteriskSac));
    RunMain({}, [&](CCalibrationDlg& d) {
        // The location is typed before loading because the header does not supply one; the load
        // must leave it alone while it fills the other fields.
        d.SetDlgItemText(IDC_FILE_LOCATION, "07");
        d.Click(IDC_LOAD_FROM_FILE);
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_NETWORK), "XX");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_STATION), "ABC");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CHANNEL), "BHZ");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_LOCATION), "07") << "no \"* Location\" line";
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TIME), "2005.02.01 10:20:30");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_LABEL), "Файл(SAC): abc.sac");
        EXPECT_TRUE(d.IsItemVisible(IDC_FILE_LABEL));
        EXPECT_TRUE(d.IsItemEnabled(IDC_STORE_TO_DB));
        // The panel shows the response without its asterisk header and with CRLF line ends,
        // although the file uses bare line feeds.
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TEXT),
                  "ZEROS 3\r\nPOLES 2\r\n-4.44 4.44\r\n-4.44 -4.44\r\nCONSTANT 0.4\r\n");
        EXPECT_EQ(d.m_loadStore.m_nFileFormat, FileFormat::Sac);
        EXPECT_FALSE(d.GetDlgItemText(IDC_FILE_CALIB).empty()) << "CALIB computed";
        EXPECT_FALSE(d.m_bBusy);
        EXPECT_FALSE(IsWaitCursorShown());
    });
    ASSERT_FALSE(script.fileRequests.empty());
    // The filter string is made of description and pattern pairs separated by "|". There are six
    // pairs and the index counts from 1, so 6 is the last one, all files.
    EXPECT_EQ(script.fileRequests[0].filter,
              "SAC PZ (*.pz *.sacpz *.sac *.txt)|*.pz;*.sacpz;*.sac;*.txt|FAP (*.fap)|*.fap|"
              "GSE2 (*.gse *.GSE *_GSE)|*.gse;*.GSE;*_GSE|StationXML (*.xml)|*.xml|"
              "RESP (RESP.*)|RESP.*|Все файлы (*)|*||");
    EXPECT_EQ(script.fileRequests[0].filterIndex, 6);  // every file shown at first
}

// Three epochs of two channels in the ObsPy writer's layout, the newest second.
constexpr const char* kThreeBlocks =
    "* ****\n* NETWORK     : IU\n* STATION     : ANMO\n* LOCATION    : 00\n* CHANNEL     : BHZ\n"
    "* START       : 2002-11-19T21:07:00.000000Z\n* END         : 2008-06-30T00:00:00.000000Z\n"
    "* INPUT UNIT  : M\n* ****\nZEROS 3\n 0 0\n 0 0\n 0 0\nPOLES 1\n -1 0\nCONSTANT 2e9\n\n"
    "* ****\n* NETWORK     : IU\n* STATION     : ANMO\n* LOCATION    : 00\n* CHANNEL     : BHZ\n"
    "* START       : 2012-03-12T20:28:00.000000Z\n* END         : 2599-12-31T23:59:59.000000Z\n"
    "* INPUT UNIT  : M\n* ****\nZEROS 3\n 0 0\n 0 0\n 0 0\nPOLES 1\n -1 0\nCONSTANT 4e9\n\n"
    "* ****\n* NETWORK     : IU\n* STATION     : ANMO\n* LOCATION    : 10\n* CHANNEL     : BH1\n"
    "* START       : 2008-06-30T00:00:00.000000Z\n* END         : 2012-03-12T20:28:00.000000Z\n"
    "* INPUT UNIT  : M/S\n* ****\nZEROS 2\n 0 0\n 0 0\nPOLES 1\n -1 0\nCONSTANT 8e9\n";

// The operator picks a block with the mouse and the keyboard in the real list; the chosen
// block loads as a one-block file, its end proposed as the interval's end.
TEST_F(LoadStore, FileOfSeveralBlocksAsksWhichToLoad) {
    Choose(Fixture("anmo.sacpz", kThreeBlocks));
    std::vector<std::string> lines;
    int preselected = -1;
    // The same handler serves two loads: the first picks a block, and the second, after the test
    // switches this variable, cancels.
    enum { Pick, Cancel } action = Pick;
    // Capturing by reference works because the handler runs inside RunMain, while these locals are
    // still alive.
    on[IDD_BLOCK_CHOICE] = [&](Dialog& d) {
        auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(IDC_BLOCK_LIST));
        ASSERT_NE(list, nullptr);
        // The handler runs twice, so the list is emptied first; otherwise the second opening would
        // double the lines compared at the end. Those lines and the preselected row therefore come
        // from the cancelled opening.
        lines.clear();
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text().toStdString());
        preselected = list->currentRow();
        if (action == Cancel) {
            QTest::mouseClick(d.GetDlgItem(IDCANCEL), Qt::LeftButton);
            return;
        }
        // a click on the first line, then one line down with the arrow key: the third block
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        EXPECT_EQ(list->currentRow(), 0);
        list->setFocus();
        // Two key presses move the current row from 0, set by the click, to 2, the BH1 block.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), 2);
        Keep(d, "block_choice");
        QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_NETWORK), "IU");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_STATION), "ANMO");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CHANNEL), "BH1");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_LOCATION), "10");
        // Both dates come from the chosen block's header, and the edit holds them as "start /
        // end".
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TIME), "2008.06.30 00:00:00 / 2012.03.12 20:28:00");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_LABEL), "Файл(SAC): anmo.sacpz");
        // M/S: a third origin zero added, and velocity takes one away again: 1e9 / |8e9 s^2 / (s + 1)|
        const double w = 8.0 * std::atan(1.0);
        // Here w is 2 pi, the angular frequency at 1 Hz. The response is 8e9 * 39.478 / 6.362,
        // about 4.96e10, so the expected CALIB is about 0.0201.
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CALIB),
                  FormatNumber("%lg", 1e9 / (8e9 * w * w / std::hypot(1.0, w))));
        // The block itself says ZEROS 2. The panel holds the response after conversion from M/S,
        // which has one more zero at the origin.
        EXPECT_NE(d.GetDlgItemText(IDC_FILE_TEXT).find("ZEROS 3\r\n"), std::string::npos);

        action = Cancel;
        // A marker typed by hand: if the cancelled load touched the panel, the station from the
        // file would replace it.
        d.SetDlgItemText(IDC_FILE_STATION, "KEPT");
        d.Click(IDC_LOAD_FROM_FILE);
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_STATION), "KEPT") << "a cancelled choice loads nothing";
        EXPECT_FALSE(IsWaitCursorShown());
    });
    EXPECT_EQ(preselected, 1) << "the newest start";
    // The second block ends in the year 2599 in the file, yet its line shows the start alone, as
    // for an interval that is still open. The other two show both dates.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "IU.ANMO.00.BHZ  2002.11.19 21:07:00 – 2008.06.30 00:00:00",
                         "IU.ANMO.00.BHZ  2012.03.12 20:28:00",
                         "IU.ANMO.10.BH1  2008.06.30 00:00:00 – 2012.03.12 20:28:00"}));
}

// The block is otherwise complete, with a network, a station and a readable body, so the unit is
// the reason for the refusal. The station stays blank, which shows that the header fields are not
// filled in before the unit is checked.
TEST_F(LoadStore, BlockOfAnUnknownInputUnitIsRefusedWithItsName) {
    Choose(Fixture(
        "odd.pz",
        "* NETWORK : XX\n* STATION : ABC\n* INPUT UNIT : FURLONG\nZEROS 0\nPOLES 0\nCONSTANT 1\n"));
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_STATION), "");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TEXT), "");
        EXPECT_FALSE(IsWaitCursorShown());
    });
    EXPECT_EQ(Texts("Ошибка при загрузке файла"),
              std::vector<std::string>{"Неизвестная входная единица: FURLONG:\r\nodd.pz"});
}

TEST_F(LoadStore, CancelledFormatQuestionLoadsNothingAndEndsTheWaitCursor) {
    // The table has no header, so the program must ask for its format; the 0 makes the scripted
    // dialog press Cancel.
    Choose(Fixture("table.fap", kTwoPointFap), 0);
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TEXT), "");
        EXPECT_FALSE(d.IsItemEnabled(IDC_STORE_TO_DB));
        EXPECT_FALSE(d.IsItemVisible(IDC_FILE_LABEL));
        EXPECT_FALSE(IsWaitCursorShown());
    });
}

// A file without a header takes its station, channel and location from the SITECHAN row whose
// CALIBFILE matches the file name. If that row has a date, the operator is asked whether to use it
// instead of the file's own time.
TEST_F(LoadStore, HeaderlessFileIsCompletedFromSitechan) {
    const std::string path = Fixture("ABC_BHZ.fap", kTwoPointFap);
    // The three cases are: a date in the table accepted, the same date declined, and no date at
    // all. In the last one no question may appear, so its scripted answer is never needed.
    const struct {
        const char* lddate;
        int answer;
        bool asked;
        bool timeFromTable;
        // clang-format off
    } cases[] = {
        {"'2010-01-05 00:00:00'", IDYES, true, true},
        {"'2010-01-05 00:00:00'", IDNO, true, false},
        {"NULL", IDYES, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lddate) + (c.answer == IDYES ? " Yes" : " No"));
        script.boxes.Clear();
        Choose(path, IDC_FORMAT_FAP_KVQ);
        RunMain({}, [&](CCalibrationDlg& d) {
            // Any rows already in the table are removed, which leaves the inserted one as the only
            // possible match for the file name.
            ASSERT_TRUE(ExecuteOnce(d.m_db, "DELETE FROM SITECHAN"));
            ASSERT_TRUE(ExecuteOnce(
                d.m_db, std::string("INSERT INTO SITECHAN(STA,CHAN,NGROUP,SPS,CALIBFILE,LDDATE,"
                                    "LCODE) VALUES('ABC','BHZ',1,20,'ABC_BHZ.fap',") +
                            c.lddate + ",'02')"));
            // The answer must be queued before the click, since the question is asked during the
            // load.
            script.boxes.answers = {c.answer};
            d.Click(IDC_LOAD_FROM_FILE);
            EXPECT_EQ(d.GetDlgItemText(IDC_FILE_STATION), "ABC");
            EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CHANNEL), "BHZ");
            EXPECT_EQ(d.GetDlgItemText(IDC_FILE_LOCATION), "02");
            EXPECT_EQ(d.GetDlgItemText(IDC_FILE_LABEL), "Файл(FAP): ABC_BHZ.fap");
            const std::string fileTime = *FileTimeText(path);
            // The browser's remembered time is the file's time in all three cases, even where the
            // edit shows the date from the table.
            EXPECT_EQ(d.m_browse.m_memory.time, fileTime);
            EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TIME),
                      c.timeFromTable ? "2010.01.05 00:00:00" : fileTime);
            // The value belongs to the table's first row: 1e18 / 200 = 5e+015.
            EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CALIB), "5e+015");
        });
        const auto asked = BoxesCaptioned("Выбор даты");
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked) EXPECT_EQ(asked[0].buttons(), MB_YESNO);
    }
}

// The operator names the wrong layout: a poles-and-zeros body is declared a FAP table, then a FAP
// table is declared SAC. Both must end in the same message.
TEST_F(LoadStore, WrongFamilyIsRejectedWithThePanelEmptied) {
    const struct {
        const char* name;
        const char* content;
        int choice;
        // clang-format off
    } cases[] = {
        {"poles.fap", "ZEROS 2\nPOLES 1\n-1 0\nCONSTANT 1\n", IDC_FORMAT_FAP_KVQ},
        {"table.sac", kTwoPointFap, IDC_FORMAT_SAC},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.boxes.Clear();
        Choose(Fixture(c.name, c.content), c.choice);
        RunMain({}, [&](CCalibrationDlg& d) {
            // Text typed before the load must go too: a rejected format empties all the panel
            // fields listed below, unlike a cancelled block choice, which keeps them.
            d.SetDlgItemText(IDC_FILE_NETWORK, "NN");
            d.Click(IDC_LOAD_FROM_FILE);
            for (int id : {IDC_FILE_CALIB, IDC_FILE_STATION, IDC_FILE_CHANNEL, IDC_FILE_NETWORK,
                           IDC_FILE_LOCATION, IDC_FILE_TIME, IDC_FILE_TEXT}) {
                EXPECT_EQ(d.GetDlgItemText(id), "") << id;
            }
            // After this rejection the store button is enabled, whereas the refused files in the
            // last test of this suite leave it disabled.
            EXPECT_TRUE(d.IsItemEnabled(IDC_STORE_TO_DB));
        });
        EXPECT_EQ(Texts("Ошибка при загрузке файла"),
                  std::vector<std::string>{"Неправильный формат данных"});
    }
}

TEST_F(LoadStore, CalibFollowsTheTypedFrequency) {
    Choose(Fixture("table.fap", kTwoPointFap), IDC_FORMAT_FAP_KVQ);
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        // The steps run in order on one window, and some depend on the one before. At 1.5 the
        // amplitude is 300, giving 1e18 / 300. ".5" changes nothing, while "0.5" gives 1e18 / 100,
        // below the first row of the table. "0", "abc" and "3" then keep that 1e+016, and "2"
        // gives 1e18 / 400.
        const struct {
            const char* freq;
            const char* calib;
        } steps[] = {
            {"1.0", "5e+015"}, {"1.5", "3.33333e+015"}, {".5", "3.33333e+015"}, {"0.5", "1e+016"},
            {"0", "1e+016"},   {"abc", "1e+016"},       {"3", "1e+016"},        {"2", "2.5e+015"},
        };
        for (const auto& s : steps) {
            d.SetDlgItemText(IDC_FILE_FREQ, s.freq);
            EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CALIB), s.calib) << s.freq;
        }
        // The unit lists do not change a FAP table's value.
        d.ChooseItem(IDC_FILE_CALIB_UNITS, 0);
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CALIB), "2.5e+015");
    });
}

TEST_F(LoadStore, SacCalibFollowsTheUnits) {
    Choose(Fixture("abc.sac", kAsteriskSac));
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        // Selects the unit by its exact text and returns the CALIB shown afterwards.
        // FindStringExact gives a negative index for a missing entry, which the check reports
        // under the unit's name.
        auto calibWith = [&](const char* units) {
            const int i = d.Combo(IDC_FILE_CALIB_UNITS).FindStringExact(-1, units);
            EXPECT_GE(i, 0) << units;
            d.ChooseItem(IDC_FILE_CALIB_UNITS, i);
            return d.GetDlgItemText(IDC_FILE_CALIB);
        };
        const std::string velocity = calibWith("nm/counts*sec");
        const std::string displacement = calibWith("nm/counts");
        EXPECT_NE(velocity, displacement);
        // rad/sec with 2 pi f is Hz with f.
        d.SetDlgItemText(IDC_FILE_FREQ, "6.283185307179586");
        d.ChooseItem(IDC_FILE_FREQ_UNITS,
                     d.Combo(IDC_FILE_FREQ_UNITS).FindStringExact(-1, "rad/sec"));
        // 6.283185307179586 rad/sec is 1 Hz, so the value must equal the one read before the
        // frequency was changed. This relies on the panel having stood at 1 Hz until then, and on
        // the units still being nm/counts.
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CALIB), displacement);
    });
}

TEST_F(LoadStore, StoringInsertsThenGoesThroughTheIntervalDialog) {
    Choose(Fixture("abc.sac", kAsteriskSac));
    std::vector<std::string> listed;
    // Runs for the second store, when the channel already has a row. The start is the time typed
    // in the panel, and the end is blank because none was typed.
    on[IDD_INTERVAL] = [&](Dialog& d) {
        ListBox list = d.List(IDC_INTERVAL_LIST);
        for (int i = 0; i < list.GetCount(); ++i) listed.push_back(list.GetText(i));
        EXPECT_EQ(d.GetDlgItemText(IDC_INTERVAL_START), "2007.01.01 00:00:00");
        EXPECT_EQ(d.GetDlgItemText(IDC_INTERVAL_END), "");
        Keep(d, "interval_dialog");
        d.Click(IDOK);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        Keep(d, "main_window_loaded");
        d.SetDlgItemText(IDC_FILE_LOCATION, "");
        d.Click(IDC_STORE_TO_DB);
        EXPECT_EQ(Texts("Запись информации в базу данных"),
                  std::vector<std::string>{"Запись прошла успешно!"});
        // The browser is refilled on the stored codes and shows the row.
        EXPECT_EQ(d.m_browse.m_memory.channel.location, "??");
        EXPECT_EQ(d.m_browse.m_memory.channel.station, "ABC");
        EXPECT_EQ(d.GetDlgItemText(IDC_STATION), "ABC");
        EXPECT_EQ(d.GetDlgItemText(IDC_LOCATION), "??");
        // rfind with position 0 tests for a prefix, since the browser's time field may go on after
        // the start date.
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME).rfind("2005.02.01 10:20:30", 0), 0u);

        // The new start lies inside the stored interval, which runs from 2005 with no end, so this
        // store has to go through the interval dialog.
        d.SetDlgItemText(IDC_FILE_TIME, "2007.01.01 00:00:00");
        d.Click(IDC_STORE_TO_DB);
        EXPECT_EQ(listed, std::vector<std::string>{"2005.02.01 10:20:30 / до настоящего времени"});
        // This caption lacks the last word of the one used for the first insert, and the captions
        // are matched whole, so each of the two lists holds a single box.
        EXPECT_EQ(Texts("Запись информации в базу"),
                  std::vector<std::string>{"Запись прошла успешно!"});
        // Storing the later response also closes the earlier one: its null end becomes 2007.01.01,
        // the start of the new row, which is now the open one. Line breaks are stored as "|",
        // including the one at the end of the text.
        EXPECT_EQ(Stored(d.m_db),
                  (std::vector<std::string>{
                      "XX ?? ABC BHZ 2005.02.01 10:20:30 / 2007.01.01 00:00:00 1 ZEROS 3|POLES 2|"
                      "-4.44 4.44|-4.44 -4.44|CONSTANT 0.4|",
                      "XX ?? ABC BHZ 2007.01.01 00:00:00 / NULL 1 ZEROS 3|POLES 2|-4.44 4.44|"
                      "-4.44 -4.44|CONSTANT 0.4|"}));
        EXPECT_FALSE(IsWaitCursorShown());
    });
}

// Every text a window shows: its title, its controls' captions and contents, the entries of
// its lists.
std::vector<std::string> ShownTexts(Dialog& d) {
    // Walks the dialog's template, so a control added there is covered without a change here. Only
    // list boxes are read entry by entry; a combo box contributes just the text that
    // GetDlgItemText returns for it.
    std::vector<std::string> texts{d.GetWindowText()};
    for (const ControlTemplate& c : d.Template().controls) {
        texts.push_back(d.GetDlgItemText(c.id));
        if (c.kind == ControlKind::ListBox) {
            const ListBox list = d.List(c.id);
            for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetText(i));
        }
    }
    return texts;
}

// Cyrillic letters begin with the bytes D0 to D3 in UTF-8.
bool HasCyrillic(const std::string& text) {
    // Testing single bytes is enough because the continuation bytes of UTF-8 run from 80 to BF and
    // cannot be mistaken for D0 to D3. An en dash, E2 80 93, does not match either.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 80 up are negative and would never reach D0, so the
        // comparison needs the unsigned value.
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
}

// In English the right panel, the interval dialog and the date editor show no Russian, an open
// interval included; what they show is still read back as the intervals they name.
TEST_F(LoadStore, InEnglishThePanelTheIntervalDialogAndTheDateEditorShowNoRussian) {
    InstallTranslations("en");
    Choose(Fixture("abc.sac", kAsteriskSac));
    std::vector<std::string> interval, editor, panel;
    on[IDD_INTERVAL] = [&](Dialog& d) {
        interval = ShownTexts(d);
        d.Click(IDOK);
    };
    on[IDD_DATE_EDITOR] = [&](Dialog& e) {
        editor = ShownTexts(e);
        e.Click(IDCANCEL);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        d.Click(IDC_STORE_TO_DB);
        // The first store creates the open 2005 row, and this later start makes the second one
        // open the interval dialog, where "until now" has to be displayed and then read back.
        d.SetDlgItemText(IDC_FILE_TIME, "2007.01.01 00:00:00");
        d.Click(IDC_STORE_TO_DB);
        panel = ShownTexts(d);
        d.Click(IDC_DATE_EDITOR);
    });
    // Russian is put back before the assertions, because a failed ASSERT leaves the test at once
    // and would skip anything after it.
    InstallTranslations("ru");
    // An empty vector would pass the search for Cyrillic below, so first make sure that both
    // dialogs really opened.
    ASSERT_FALSE(interval.empty());
    ASSERT_FALSE(editor.empty());
    EXPECT_NE(std::find(interval.begin(), interval.end(), "2005.02.01 10:20:30 / until now"),
              interval.end());
    EXPECT_NE(std::find(panel.begin(), panel.end(), "File (SAC): abc.sac"), panel.end());
    for (const auto* texts : {&interval, &editor, &panel})
        for (const std::string& t : *texts) EXPECT_FALSE(HasCyrillic(t)) << t;
    // The open interval written in English was read as open: the later row stays open.
    DbConnection db;
    // The window's connection was available only inside RunMain, so the rows are read through a
    // new one to the same database.
    db.SetSettings("ABC", "u", "p");
    ASSERT_TRUE(db.Connect().connected);
    const std::vector<std::string> rows = Stored(db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[1].find("2007.01.01 00:00:00 / NULL"), std::string::npos) << rows[1];
}

// What is stored is what the edits hold when the operator stores, whatever the load put
// there; over existing rows the write's box comes while the interval dialog is still open.
TEST_F(LoadStore, TheEditsAreWhatIsStoredAndTheWriteIsToldInTheIntervalDialog) {
    Choose(Fixture("abc.sac", kAsteriskSac));
    // 99 is a count the test never expects, so if the interval dialog does not open, the checks at
    // the end fail instead of passing on a zero.
    std::size_t toldBeforeOk = 99, toldAfterOk = 99;
    on[IDD_INTERVAL] = [&](Dialog& d) {
        toldBeforeOk = BoxesCaptioned("Запись информации в базу").size();
        // The write takes place within this click, so the count before it must be 0 and the count
        // after it 1, with the handler still running.
        d.Click(IDOK);
        toldAfterOk = BoxesCaptioned("Запись информации в базу").size();
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(IDC_LOAD_FROM_FILE);
        d.SetDlgItemText(IDC_FILE_NETWORK, "NN");
        d.SetDlgItemText(IDC_FILE_CHANNEL, "HHZ");
        d.SetDlgItemText(IDC_FILE_LOCATION, "05");
        // The typed text has no line break at the end, and the stored value accordingly has no
        // closing "|", unlike the text loaded from a file.
        d.SetDlgItemText(IDC_FILE_TEXT, "ZEROS 0\r\nPOLES 0\r\nCONSTANT 2");
        d.Click(IDC_STORE_TO_DB);
        EXPECT_EQ(Texts("Запись информации в базу данных"),
                  std::vector<std::string>{"Запись прошла успешно!"});
        // With an end typed as well, the new row keeps it: 2008.01.01 is stored in place of null,
        // while the older open row is closed at 2007.01.01.
        d.SetDlgItemText(IDC_FILE_TIME, "2007.01.01 00:00:00 / 2008.01.01 00:00:00");
        d.Click(IDC_STORE_TO_DB);
        EXPECT_EQ(Stored(d.m_db),
                  (std::vector<std::string>{
                      "NN 05 ABC HHZ 2005.02.01 10:20:30 / 2007.01.01 00:00:00 1 ZEROS 0|POLES 0|"
                      "CONSTANT 2",
                      "NN 05 ABC HHZ 2007.01.01 00:00:00 / 2008.01.01 00:00:00 1 ZEROS 0|POLES 0|"
                      "CONSTANT 2"}));
    });
    EXPECT_EQ(toldBeforeOk, 0u);
    EXPECT_EQ(toldAfterOk, 1u);
}

TEST_F(LoadStore, EmptyChannelIsRefusedWithTheFillMessage) {
    RunMain({}, [&](CCalibrationDlg& d) {
        d.SetDlgItemText(IDC_FILE_STATION, "ABC");
        d.SetDlgItemText(IDC_FILE_TIME, "2005.01.01 00:00:00");
        // No file is loaded here, so the button is enabled by hand to reach the check of the
        // fields. Station and time are filled in, which leaves the channel as the missing one.
        d.EnableItem(IDC_STORE_TO_DB, true);
        d.Click(IDC_STORE_TO_DB);
        EXPECT_FALSE(IsWaitCursorShown());
        EXPECT_FALSE(d.m_bBusy);
    });
    const auto refused = BoxesCaptioned("Veskarin");
    ASSERT_FALSE(refused.empty());
    // Other boxes may share the program's caption, so the last one is taken as the answer to the
    // click.
    EXPECT_EQ(refused.back().text,
              "Для занесения в базу необходимо заполнить поля Станция, Канал и Время!");
    EXPECT_EQ(refused.back().icon(), MB_ICONINFORMATION);
}

// Files that cannot be right, loaded and stored with real clicks: each load is refused with
// its message and leaves no response to store; a header without a body loads its fields and
// its store is refused; so are a typed response and times that cannot be right, in the panel
// and in the interval dialog.  Only the one good row is ever stored.
TEST_F(LoadStore, WhatCannotBeRightIsRefusedOnLoadAndOnStoreWithRealClicks) {
    const std::string good = Fixture("abc.sac", kAsteriskSac);
    std::string intervalSaid;
    bool intervalAsked = false;
    on[IDD_INTERVAL] = [&](Dialog& dlg) {
        intervalAsked = true;
        // Real mouse clicks need a window that is on the screen, so the handler waits for it
        // before pressing anything.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.Window()));
        dlg.SetDlgItemText(IDC_INTERVAL_START, "2020.13.45 99:00:00");
        dlg.SetDlgItemText(IDC_INTERVAL_END, "");
        ClickControl(dlg, IDOK);
        const auto said = BoxesCaptioned("Запись информации в базу данных");
        // If no box came, the text stays empty and the comparison at the end of the test reports
        // it, instead of back() being called on an empty vector.
        intervalSaid = said.empty() ? std::string() : said.back().text;
        ClickControl(dlg, IDCANCEL);  // the dialog stayed open for the correction
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.Window()));
        Choose(good);
        ClickControl(d, IDC_LOAD_FROM_FILE);
        ClickControl(d, IDC_STORE_TO_DB);
        // The snapshot of the one good row is the reference for the rest of the test: after each
        // refused store the table must still equal it.
        const std::vector<std::string> stored = Stored(d.m_db);
        ASSERT_EQ(stored.size(), 1u);

        for (const HostileFile& c : HostileFiles()) {
            SCOPED_TRACE(c.name);
            script.boxes.Clear();
            // The format choice follows the entry's declared layout, so a file is refused for its
            // contents and not for a wrong answer in the dialog.
            Choose(Fixture(c.fileName, c.content), std::string(c.format) == "fap-kvq"
                                                       ? IDC_FORMAT_FAP_KVQ
                                                       : IDC_FORMAT_SAC);
            ClickControl(d, IDC_LOAD_FROM_FILE);
            if (c.loads) {
                EXPECT_TRUE(BoxesCaptioned("Ошибка при загрузке файла").empty());
                ClickControl(d, IDC_STORE_TO_DB);
                const auto said = BoxesCaptioned("Запись информации в базу данных");
                ASSERT_EQ(said.size(), 1u);
                // The store works on the panel's text, not on the file, so for entries whose fault
                // begins with "таблица" it reports an empty FAP table in its own words. Other
                // faults are expected as the entry gives them.
                EXPECT_NE(said[0].text.find(std::string(c.fault).starts_with("таблица")
                                                ? "таблица FAP: нет строк"
                                                : c.fault),
                          std::string::npos)
                    << said[0].text;
            } else {
                const auto said = Texts("Ошибка при загрузке файла");
                ASSERT_EQ(said.size(), 1u);
                EXPECT_NE(said[0].find(c.fault), std::string::npos) << said[0];
                // A good response was loaded before the loop, so empty fields and a disabled
                // button show that the refused load cleared the earlier state.
                EXPECT_EQ(d.GetDlgItemText(IDC_FILE_TEXT), "");
                EXPECT_EQ(d.GetDlgItemText(IDC_FILE_CALIB), "");
                EXPECT_FALSE(d.IsItemEnabled(IDC_STORE_TO_DB));
                ClickControl(d, IDC_STORE_TO_DB);  // a disabled button does nothing
            }
            EXPECT_EQ(Stored(d.m_db), stored);
        }

        // What the operator types is checked as a file's text is.
        Choose(good);
        ClickControl(d, IDC_LOAD_FROM_FILE);
        d.SetDlgItemText(IDC_FILE_LOCATION, "");  // the stored row's channel again
        // Each entry has one fault. The first two pair a valid time with a bad body: a constant
        // that is not a number, and a negative count of zeros. The third pairs a valid body with
        // month 13, day 45 and hour 99.
        struct Typed {
            const char* time;
            const char* text;
            const char* fault;
        } typed[] = {
            {"2006.01.01 00:00:00", "ZEROS 0\r\nPOLES 1\r\n-1 0\r\nCONSTANT nan",
             "CONSTANT: не конечное число"},
            {"2006.01.01 00:00:00", "ZEROS -3\r\nPOLES 1\r\n-1 0\r\nCONSTANT 1",
             "ZEROS: отрицательное число"},
            {"2020.13.45 99:00:00", "ZEROS 0\r\nPOLES 1\r\n-1 0\r\nCONSTANT 1",
             "Не удаётся прочитать STARTDATE \"2020.13.45 99:00:00\""},
        };
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.text);
            script.boxes.Clear();
            TypeInto(d, IDC_FILE_TIME, t.time);
            d.SetDlgItemText(IDC_FILE_TEXT, t.text);
            ClickControl(d, IDC_STORE_TO_DB);
            const auto said = Texts("Запись информации в базу данных");
            ASSERT_EQ(said.size(), 1u);
            // The fault is searched for within the message, because the text may continue: the
            // date error goes on to name the expected pattern.
            EXPECT_NE(said[0].find(t.fault), std::string::npos) << said[0];
            EXPECT_EQ(Stored(d.m_db), stored);
        }

        // Over the stored row the interval dialog refuses a start that does not exist.
        script.boxes.Clear();
        // This time is valid and falls inside the open interval that began in 2005, so the store
        // gets as far as the interval dialog, where the handler types the impossible start.
        TypeInto(d, IDC_FILE_TIME, "2006.01.01 00:00:00");
        d.SetDlgItemText(IDC_FILE_TEXT, "ZEROS 0\r\nPOLES 1\r\n-1 0\r\nCONSTANT 1");
        // The click returns after the interval dialog has closed, so what its handler recorded can
        // be checked straight away.
        ClickControl(d, IDC_STORE_TO_DB);
        EXPECT_TRUE(intervalAsked);
        EXPECT_EQ(intervalSaid,
                  "Не удаётся прочитать STARTDATE \"2020.13.45 99:00:00\": ожидается "
                  "гггг.ММ.дд чч:мм:сс");
        // The handler cancelled after the refusal, so neither a new row nor a changed end for the
        // old one may appear.
        EXPECT_EQ(Stored(d.m_db), stored);
    });
}

}  // namespace
}  // namespace veskarin::test
