// The left panel through the real main window: the cascade and the two views, export to a
// file, deletion and the date editor, driven offscreen through the test script.

#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "boxes/box_dialogue.h"
#include "browse/date_editor.h"
#include "browse/ui/selector_view.h"
#include "db/schema.h"
#include "db/statement.h"
#include "formats/timestamp.h"
#include "platform/busy_cursor.h"
#include "resources/templates.h"
#include "tests/support/calibration_row.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

// Drives the browsing panel by clicks and typed text, and compares lists, labels, exported files
// and message boxes with a small fixed set of rows. The fixture writes an ini for the database,
// and RunMain opens the window and hands it to a lambda, where most checks run. Rows put there go
// straight to the table, so FillSelectors has to follow before the panel shows them. Answers to
// boxes, file choosers and nested dialogs come from the script and must be set before the click
// that needs them.
class BrowseWindow : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteFile(LocalIni(), "[DATABASE]\r\nODBC=ABC\r\nUSER=u\r\nPASSWORD=p\r\n");
    }

    // A row of CALIBRATION on the window's own connection.
    static void Put(CCalibrationDlg& d, const char* station, const char* channel,
                    const SQL_TIMESTAMP_STRUCT& start, const char* sac, const char* fap,
                    double sens, bool withEnd = false) {
        CalibrationRow row{.network = "KQZ",
                           .location = "00",
                           .station = station,
                           .channel = channel,
                           .start = start,
                           .sens = sens,
                           .idSens = 1,
                           .freq = 1.0,
                           .idFreq = 0,
                           .sac = sac,
                           .fap = fap};
        // This end equals the start of the open ARU row in PutRows, so the two intervals touch
        // without overlapping. Rows without an end are listed by their start alone.
        if (withEnd) row.end = MakeTimestamp(2012, 3, 1);
        std::string error;
        // ASSERT needs a function returning void, and on failure it leaves only Put, not the test
        // that called it.
        ASSERT_TRUE(PutCalibrationRow(d.m_db, row, error)) << error;
    }

    // Gives ARU BHZ a closed interval and an open one after it, and OBN a single row under another
    // channel. The constants 0.4, 1 and 2 tell the rows apart in the text view. The bars inside
    // the texts stand for line ends.
    static void PutRows(CCalibrationDlg& d) {
        Put(d, "ARU", "BHZ", MakeTimestamp(2010, 1, 5),
            "ZEROS 2|0 0|0 0|POLES 1|-4.44 4.44|CONSTANT 0.4",
            " 1.0000000  1.2345678e+003  0.0| 2.0000000  2.5000000e+003  0.0|", 0.000123, true);
        Put(d, "ARU", "BHZ", MakeTimestamp(2012, 3, 1), "ZEROS 0|POLES 0|CONSTANT 1", "", 1500);
        Put(d, "OBN", "SHZ", MakeTimestamp(2011, 10, 2), "ZEROS 0|POLES 0|CONSTANT 2", "", 7);
    }

    // Saves a picture of the window when VESKARIN_SCREENSHOT_DIR names a folder.
    static void Shot(Dialog& d, const char* name) {
        // The window is rendered on every call, even when no folder is set and nothing is saved.
        const QPixmap picture = d.Window()->grab();
        EXPECT_FALSE(picture.isNull());
        if (const char* dir = std::getenv("VESKARIN_SCREENSHOT_DIR")) {
            EXPECT_TRUE(picture.save(QString::fromStdString(std::string(dir) + "/" + name)));
        }
    }
};

// A sorted selector shows its entries as the sorted box would place them one by one.
TEST(SelectorViewTest, SortedSelectorKeepsTheOrderOfTheSortedBox) {
    // There is no fixture here to call App(), so the test does it before creating a dialog.
    App();
    Dialog d(IDD_CALIBRATION);
    ASSERT_TRUE(d.Create());
    // Duplicates, codes differing only in case, an underscore and a digit are where two sorting
    // rules would most likely disagree.
    const std::vector<std::string> codes = {"bor", "ARU", "Bor", "abc", "ARU", "_X", "a1", "BOR"};
    Selector stations;
    stations.Fill(codes, true);
    stations.Select(2);
    ShowSelector(d, IDC_STATION, stations);
    // The network box serves as the reference: it receives the unsorted codes one at a time and
    // orders them itself.
    for (const std::string& c : codes) d.Combo(IDC_NETWORK).AddString(c);
    EXPECT_EQ(Entries(d.Combo(IDC_STATION)), Entries(d.Combo(IDC_NETWORK)));
    EXPECT_EQ(d.Combo(IDC_STATION).GetCurSel(), 2);
    // The interval list is not sorted: it keeps the query's order.
    Selector intervals;
    // Neither ascending nor descending, so sorting in either direction would show.
    intervals.Fill({"2012", "2010", "2011"}, false);
    ShowSelector(d, IDC_TIME, intervals);
    EXPECT_EQ(Entries(d.Combo(IDC_TIME)), (std::vector<std::string>{"2012", "2010", "2011"}));
    // Nothing was selected in this selector, and the box must show that as -1 instead of falling
    // back to the first entry.
    EXPECT_EQ(d.Combo(IDC_TIME).GetCurSel(), -1);
    d.DestroyWindow();
}

TEST_F(BrowseWindow, StartUpSelectsThePositionalArgumentOrStartsALoad) {
    {
        // The rows are there before the program starts.
        RecordingMessageBoxes yes;
        // This window is never opened; only its database object is used. The block ends its life
        // before the first RunMain.
        CCalibrationDlg seed({"veskarin"});
        // The same source and user as in the ini, so the windows opened below find these rows.
        seed.m_db.SetSettings("ABC", "u", "p");
        ASSERT_TRUE(seed.m_db.Connect());
        ASSERT_TRUE(CheckSchema(seed.m_db, yes));
        PutRows(seed);
    }
    // An argument may stop at the station, and its case does not matter: "obn" finds OBN. When no
    // row matches, the panel shows the first one, ARU's open interval. A load follows only if the
    // station exists but the channel (LHZ) or the location (07) does not.
    struct Case {
        const char* argument;
        const char* shown;  // station, channel, interval
        bool loads;
        // clang-format off
    } cases[] = {
        {"OBN:SHZ:00", "OBN SHZ 2011.10.02 00:00:00", false},
        {"obn", "OBN SHZ 2011.10.02 00:00:00", false},
        {"XYZ:BHZ", "ARU BHZ 2012.03.01 00:00:00", false},  // a missing station: no load
        {"ARU:LHZ:00", "ARU BHZ 2012.03.01 00:00:00", true},
        {"ARU:BHZ:07", "ARU BHZ 2012.03.01 00:00:00", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // The script outlives each window, so requests of the previous case would be counted
        // again.
        script.fileRequests.clear();
        std::string shown;
        RunMain({c.argument}, [&](CCalibrationDlg& d) {
            shown = d.GetDlgItemText(IDC_STATION) + " " + d.GetDlgItemText(IDC_CHANNEL) + " " +
                    d.GetDlgItemText(IDC_TIME);
            EXPECT_EQ(d.m_browse.m_memory.loadFileAfterFill, c.loads);
            EXPECT_FALSE(d.m_browse.m_memory.restoreSelection) << "a row was shown";
        });
        EXPECT_EQ(shown, c.shown);
        // The load asks for a file (and is cancelled by the script).
        EXPECT_EQ(script.fileRequests.size(), c.loads ? 1u : 0u);
    }
}

TEST_F(BrowseWindow, CascadeAndViewsShowTheStoredRow) {
    RunMain({}, [&](CCalibrationDlg& d) {
        PutRows(d);
        d.FillSelectors();
        EXPECT_EQ(Entries(d.Combo(IDC_STATION)), (std::vector<std::string>{"ARU", "OBN"}));
        // Newest start first, which makes the open 2012 row entry 0 and the closed 2010 row entry
        // 1.
        EXPECT_EQ(Entries(d.Combo(IDC_TIME)),
                  (std::vector<std::string>{"2012.03.01 00:00:00",
                                            "2010.01.05 00:00:00 / 2012.03.01 00:00:00"}));
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME), "2012.03.01 00:00:00");
        EXPECT_EQ(d.GetDlgItemText(IDC_SENS), "1500");
        EXPECT_EQ(d.GetDlgItemText(IDC_SENS_LABEL), "SENS (counts*sec/m)");
        EXPECT_EQ(d.GetDlgItemText(IDC_FREQ_LABEL), "FREQ (Hz)");

        d.ChooseItem(IDC_TIME, 1);
        // Each bar becomes a line break. This text has no bar at its end and so gets no final
        // break, while the response table below ends in a bar and keeps one.
        EXPECT_EQ(d.GetDlgItemText(IDC_STORED_TEXT),
                  "ZEROS 2\r\n0 0\r\n0 0\r\nPOLES 1\r\n-4.44 4.44\r\nCONSTANT 0.4");
        EXPECT_EQ(d.GetDlgItemText(IDC_SENS), "0.000123");
        Shot(d, "main_sac_view.png");

        d.Click(IDC_VIEW_FAP);
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_VIEW_FAP));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_VIEW_SAC));
        EXPECT_FALSE(d.m_browse.m_memory.viewSac);
        EXPECT_EQ(d.GetDlgItemText(IDC_STORED_TEXT),
                  " 1.0000000  1.2345678e+003  0.0\r\n 2.0000000  2.5000000e+003  0.0\r\n");
        Shot(d, "main_fap_view.png");
        d.Click(IDC_VIEW_SAC);
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_VIEW_SAC));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_VIEW_FAP));

        // The user's choice of a station runs the cascade below it.
        d.ChooseItem(IDC_STATION, 1);
        // OBN has no BHZ channel, so SHZ here proves that the lists below the station were
        // refilled.
        EXPECT_EQ(d.GetDlgItemText(IDC_CHANNEL), "SHZ");
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME), "2011.10.02 00:00:00");

        // Network first: the radio pair changes and the lists refill from the network.
        d.Click(IDC_NETWORK_FIRST);
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_NETWORK_FIRST));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_STATION_FIRST));
        EXPECT_FALSE(d.m_browse.m_memory.stationFirst);
        // The refill goes back to the first station; OBN, chosen above, is not kept.
        EXPECT_EQ(d.GetDlgItemText(IDC_STATION), "ARU");
        d.Click(IDC_STATION_FIRST);
        EXPECT_TRUE(d.m_browse.m_memory.stationFirst);
    });
    EXPECT_TRUE(BoxesCaptioned("Неизвестная ошибка").empty());
}

TEST_F(BrowseWindow, ExportWritesTheChosenFileAndReportsFailure) {
    const std::string target = work / "out.fap";
    script.chooseFile = [&](const FileDialogRequest& r) -> std::optional<std::string> {
        if (!r.save) return std::nullopt;
        return target;
    };
    on[IDD_FILE_FORMAT] = [](Dialog& f) {
        EXPECT_FALSE(f.IsItemVisible(IDC_FORMAT_SAC));
        f.CheckRadioButton(IDC_FORMAT_SAC, IDC_FORMAT_FAP_GSE2, IDC_FORMAT_FAP_GSE2);
        f.Click(IDOK);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        PutRows(d);
        d.FillSelectors();
        // Entry 1 is the 2010 row, the only one stored with a response table.
        d.ChooseItem(IDC_TIME, 1);
        d.Click(IDC_VIEW_FAP);
        d.Click(IDC_WRITE_TO_FILE);
        ASSERT_EQ(script.fileRequests.size(), 1u);
        EXPECT_EQ(script.fileRequests[0].initialName, "ARU_BHZ_2010jan05");
        EXPECT_EQ(script.fileRequests[0].filter,
                  "FAP (*.fap)|*.fap|All Files (*.*)|*.*|SAC (*.sac)|*.sac||");
        EXPECT_TRUE(script.fileRequests[0].overwritePrompt);
        // The amplitudes are written as 1e18 divided by the stored value: 1e18 / 2500 = 4.0e14,
        // and 1e18 / 1234.5678 = 8.1000007e14. Frequencies and phases pass unchanged.
        EXPECT_EQ(ReadFile(target),
                  "CAL2 ARU   BHZ" + std::string(43, ' ') +
                      "2010.01.05 00:00:00 / 2012.03.01 00:00:00\r\n"
                      "FAP2 0  C               2   GSE2 FAP Triplets 2\r\n"
                      " 1.0000000  8.1000007e+014  0.0\r\n 2.0000000  4.0000000e+014  0.0\r\n");
        ASSERT_FALSE(script.boxes.boxes.empty());
        EXPECT_EQ(script.boxes.boxes.back().text, "Запись прошла успешно!");
        EXPECT_EQ(script.boxes.boxes.back().caption, "Veskarin");
        EXPECT_EQ(script.boxes.boxes.back().icon(), 0u);

        // A folder that does not exist: a message, no success.
        script.boxes.Clear();
        script.chooseFile = [&](const FileDialogRequest&) -> std::optional<std::string> {
            return work / "missing/out.sac";
        };
        d.Click(IDC_VIEW_SAC);
        d.Click(IDC_WRITE_TO_FILE);
        // Exactly one box, so no success message follows the failure.
        ASSERT_EQ(script.boxes.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.boxes[0].caption, "Запись в файл");
        EXPECT_EQ(script.boxes.boxes[0].icon(), MB_ICONEXCLAMATION);
        EXPECT_NE(script.boxes.boxes[0].text.find("Не удалось создать файл"), std::string::npos);
    });
}

// The interval's edit keeps what the operator typed while the view changes (a step rewrites
// only the lists it refilled), and the export names its file and its header by that text.
TEST_F(BrowseWindow, TypedIntervalStaysThroughAViewChangeAndNamesTheExport) {
    const std::string target = work / "typed.sac";
    script.chooseFile = [&](const FileDialogRequest& r) -> std::optional<std::string> {
        if (!r.save) return std::nullopt;
        return target;
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        PutRows(d);
        d.FillSelectors();
        // Noon matches no stored interval, so this text can only survive as typed text, not as a
        // list entry.
        d.SetDlgItemText(IDC_TIME, "2010.01.05 12:00:00");
        d.Click(IDC_VIEW_FAP);
        d.Click(IDC_VIEW_SAC);
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME), "2010.01.05 12:00:00");
        // Typing selects nothing: the text shown is still that of the open 2012 row, with constant
        // 1.
        EXPECT_EQ(d.GetDlgItemText(IDC_STORED_TEXT), "ZEROS 0\r\nPOLES 0\r\nCONSTANT 1");
        d.Click(IDC_WRITE_TO_FILE);
        ASSERT_EQ(script.fileRequests.size(), 1u);
        // The date comes from the typed text; the selected row would have given 2012 and March.
        EXPECT_EQ(script.fileRequests[0].initialName, "ARU_BHZ_2010jan05");
        EXPECT_EQ(ReadFile(target),
                  "# Station ARU\r\n# Channel BHZ\r\n# Location 00\r\n# Network KQZ\r\n"
                  "# Time 2010.01.05 12:00:00\r\nZEROS 0\r\nPOLES 0\r\nCONSTANT 1");
    });
}

TEST_F(BrowseWindow, DeletionAsksRefillsAndEndsTheWaitCursor) {
    RunMain({}, [&](CCalibrationDlg& d) {
        PutRows(d);
        d.FillSelectors();
        script.boxes.Clear();
        // A first No leads to a second question, and only after another No is the row left alone.
        script.boxes.answers = {IDNO, IDNO};
        d.Click(IDC_DELETE_FROM_DB);
        EXPECT_EQ(script.boxes.boxes.size(), 2u);
        EXPECT_FALSE(d.m_bBusy);
        EXPECT_FALSE(IsWaitCursorShown());
        EXPECT_EQ(Entries(d.Combo(IDC_TIME)).size(), 2u);

        script.boxes.Clear();
        script.boxes.answers = {IDYES};
        d.Click(IDC_DELETE_FROM_DB);
        // One Yes is enough: the second box is already the report of success.
        ASSERT_EQ(script.boxes.boxes.size(), 2u);
        EXPECT_EQ(script.boxes.boxes[1].text, "Запись успешно удалена!");
        // The selected entry 0, the open row, is gone and the closed one remains.
        EXPECT_EQ(Entries(d.Combo(IDC_TIME)),
                  std::vector<std::string>{"2010.01.05 00:00:00 / 2012.03.01 00:00:00"});
        EXPECT_FALSE(d.m_bBusy);
        EXPECT_FALSE(IsWaitCursorShown());

        // An empty browser: refused, nothing asked.
        Statement wipe(d.m_db);
        ASSERT_TRUE(wipe.ExecDirect("DELETE FROM CALIBRATION"));
        // The panel still lists the wiped rows until it is refilled.
        d.FillSelectors();
        script.boxes.Clear();
        d.Click(IDC_DELETE_FROM_DB);
        ASSERT_EQ(script.boxes.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.boxes[0].caption, "Удаление из базы");
        EXPECT_EQ(script.boxes.boxes[0].icon(), MB_ICONEXCLAMATION);
        EXPECT_FALSE(IsWaitCursorShown());
    });
}

TEST_F(BrowseWindow, DateEditorAppliesAndTheMainListFollows) {
    int opened = 0;
    on[IDD_DATE_EDITOR] = [&](Dialog& e) {
        ++opened;
        EXPECT_EQ(e.GetWindowText(), "Редактор времени");
        EXPECT_EQ(e.GetDlgItemText(IDC_DE_STATION), "ARU");
        EXPECT_EQ(e.GetDlgItemText(IDC_DE_NETWORK), "KQZ");
        EXPECT_EQ(e.GetDlgItemText(IDC_DE_CHANNEL), "BHZ");
        EXPECT_EQ(e.GetDlgItemText(IDC_DE_LOCATION), "00");
        // The editor's entry 0 is the 2010 row, although the main list has the 2012 row there.
        // Finding the old dates again at the second opening also shows that the first one wrote
        // nothing.
        EXPECT_EQ(e.List(IDC_DE_INTERVALS).GetCurSel(), 0);
        EXPECT_EQ(e.GetDlgItemText(IDC_DE_START), "2010.01.05 00:00:00");
        EXPECT_EQ(e.GetDlgItemText(IDC_DE_END), "2012.03.01 00:00:00");
        if (opened == 1) {
            Shot(e, "date_editor.png");
            // OK after editing, without "Применить": nothing is written.
            e.SetDlgItemText(IDC_DE_START, "2001.01.01 00:00:00");
            e.Click(IDOK);
            return;
        }
        // Up to the next row's start: an open end would overlap the open row after it.
        e.SetDlgItemText(IDC_DE_START, "2011/02/03 04:05:06");
        e.SetDlgItemText(IDC_DE_END, "2012/03/01 00:00:00");
        e.Click(IDC_DE_APPLY);
        // The list changes on applying, before the editor closes, and the cancel that follows does
        // not undo it.
        EXPECT_EQ(e.List(IDC_DE_INTERVALS).GetText(0), "2011.02.03 04:05:06 / 2012.03.01 00:00:00");
        e.Click(IDCANCEL);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        PutRows(d);
        d.FillSelectors();
        d.Click(IDC_DATE_EDITOR);
        EXPECT_EQ(Entries(d.Combo(IDC_TIME)),
                  (std::vector<std::string>{"2012.03.01 00:00:00",
                                            "2010.01.05 00:00:00 / 2012.03.01 00:00:00"}));
        d.Click(IDC_DATE_EDITOR);
        EXPECT_EQ(Entries(d.Combo(IDC_TIME)),
                  (std::vector<std::string>{"2012.03.01 00:00:00",
                                            "2011.02.03 04:05:06 / 2012.03.01 00:00:00"}));
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME), "2012.03.01 00:00:00");
    });
    // The checks inside the editor's callback count only if it ran, hence this count of openings.
    EXPECT_EQ(opened, 2);
    const auto saved = BoxesCaptioned("Сохранение...");
    // Two openings but one report: only the applied change was saved.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].text, "Дата изменена!");
}

}  // namespace
}  // namespace veskarin::test
