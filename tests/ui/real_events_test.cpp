// The windows as a person uses them: clicks and keys through the window system's path (see
// real_input.h), where modality, focus and the order of the framework's signals differ from
// the program's own calls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <filesystem>
#include <string>
#include <vector>

#include "browse/date_editor.h"
#include "db/statement.h"
#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "import/ui/file_format_dlg.h"
#include "platform/print_dialog.h"
#include "resources/templates.h"
#include "response/ui/amp_freq_dlg.h"
#include "tests/support/calibration_row.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/real_input.h"

namespace veskarin::test {
namespace {

class RealInput : public ::testing::Test {
protected:
    void SetUp() override { App(); }
};

TEST_F(RealInput, AModalWindowBlocksItsOwnerOnlyAndModelessWindowsStayUsable) {
    Dialog main(IDD_CALIBRATION);
    Dialog amp(IDD_AMP_FREQ);  // opened without an owner, as the menu opens it
    std::string typed, typedUnderChild, mainUnderChild, childTyped;
    WhileModal(main, [&] {
        ASSERT_TRUE(amp.Create());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(amp.Window()));
        TypeInto(amp, IDC_AF_POINTS, "42");
        typed = amp.GetDlgItemText(IDC_AF_POINTS);

        Dialog child(IDD_CONNECT, &main);
        WhileModal(child, [&] {
            TypeInto(amp, IDC_AF_HIGH, "7");
            typedUnderChild = amp.GetDlgItemText(IDC_AF_HIGH);
            TypeInto(main, IDC_FILE_FREQ, "9");
            mainUnderChild = main.GetDlgItemText(IDC_FILE_FREQ);
            TypeInto(child, IDC_CONNECT_USER, "u");
            childTyped = child.GetDlgItemText(IDC_CONNECT_USER);
        });
        amp.DestroyWindow();
    });
    EXPECT_EQ(typed, "42");
    EXPECT_EQ(typedUnderChild, "7");
    EXPECT_EQ(mainUnderChild, "") << "the owner of a modal dialog takes no input";
    EXPECT_EQ(childTyped, "u");
}

// A list box that notes the selection its handler sees.
class ListProbe : public Dialog {
public:
    ListProbe() : Dialog(IDD_INTERVAL) {
        OnCommand(IDC_INTERVAL_LIST, Event::SelChange,
                  [this] { seen.push_back(List(IDC_INTERVAL_LIST).GetCurSel()); });
    }
    std::vector<int> seen;
};

TEST_F(RealInput, AClickInAListBoxIsTheSelectionItsHandlerSees) {
    ListProbe dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.Window()));
    for (const char* s : {"a", "b", "c"}) dlg.List(IDC_INTERVAL_LIST).AddString(s);
    ClickRow(dlg, IDC_INTERVAL_LIST, 1);
    ClickRow(dlg, IDC_INTERVAL_LIST, 2);
    ClickRow(dlg, IDC_INTERVAL_LIST, 0);
    Key(dlg, Qt::Key_Down);
    EXPECT_EQ(dlg.seen, (std::vector<int>{1, 2, 0, 1}));
    dlg.List(IDC_INTERVAL_LIST).SetCurSel(2);  // the program's own choice raises nothing
    EXPECT_EQ(dlg.seen.size(), 4u);
    dlg.DestroyWindow();
}

TEST_F(RealInput, ArrowKeysMoveTheCheckWithinARadioGroup) {
    CFileFormatDlg dlg(false, nullptr);
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.Window()));
    ClickControl(dlg, IDC_FORMAT_SAC);
    const struct {
        Qt::Key key;
        int checked;
    } steps[] = {{Qt::Key_Down, IDC_FORMAT_FAP_KVQ}, {Qt::Key_Down, IDC_FORMAT_FAP_GSE2},
                 {Qt::Key_Down, IDC_FORMAT_SAC},     {Qt::Key_Up, IDC_FORMAT_FAP_GSE2},
                 {Qt::Key_Left, IDC_FORMAT_FAP_KVQ}, {Qt::Key_Right, IDC_FORMAT_FAP_GSE2}};
    for (const auto& s : steps) {
        Key(dlg, s.key);
        for (int id : {IDC_FORMAT_SAC, IDC_FORMAT_FAP_KVQ, IDC_FORMAT_FAP_GSE2}) {
            EXPECT_EQ(dlg.IsDlgButtonChecked(id), id == s.checked) << s.checked << " " << id;
        }
    }
    Key(dlg, Qt::Key_Left);
    Key(dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.m_nChoice, 1);
    dlg.DestroyWindow();
}

TEST_F(RealInput, EnterInAnEditOfTheAmplitudeFrequencyWindowLeavesItOpen) {
    CAmpFreqDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.Window()));
    for (int id : {IDC_AF_POINTS, IDC_AF_HIGH, IDC_AF_LOW}) {
        TypeInto(dlg, id, id == IDC_AF_LOW ? "0.01" : "50");
        Key(dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg.Window()->isVisible()) << id;
    }
    EXPECT_EQ(dlg.GetDlgItemText(IDC_AF_POINTS), "50");
    dlg.DestroyWindow();
}

TEST_F(RealInput, ThePrintDialogOffersPrintingToAFile) {
    bool offered = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                offered = d->testOption(QAbstractPrintDialog::PrintToFile);
                d->reject();
            }
        }
    });
    QPrinter printer;
    EXPECT_FALSE(RunPrintDialog(printer, nullptr));
    EXPECT_TRUE(offered);
}

// ---- the main window and its dialogs ----

constexpr const char* kHeaderlessFap = "1.0 200 0\n2.0 400 0\n";
constexpr const char* kSac = "ZEROS 2\nPOLES 1\n-4.44 4.44\nCONSTANT 0.4\n";

class RealSession : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteFile(LocalIni(), "[DATABASE]\r\nODBC=ABC\r\nUSER=u\r\nPASSWORD=p\r\n");
    }
    // The open-file dialog chooses `path`.
    void Choose(const std::string& path) {
        script.chooseFile = [path](const FileDialogRequest& r) -> std::optional<std::string> {
            if (r.save) return std::nullopt;
            return path;
        };
    }
    std::string Fixture(const std::string& name, const std::string& content) {
        WriteFile(work / name, content);
        return work / name;
    }
    static void Put(CCalibrationDlg& d, const SQL_TIMESTAMP_STRUCT& start,
                    const SQL_TIMESTAMP_STRUCT* end, const char* sac) {
        CalibrationRow row{.network = "KQZ",
                           .location = "00",
                           .station = "ABC",
                           .channel = "BHZ",
                           .start = start,
                           .sens = 1.0,
                           .idSens = 1,
                           .freq = 1.0,
                           .idFreq = 0,
                           .sac = sac,
                           .fap = std::string()};
        if (end) row.end = *end;
        std::string error;
        ASSERT_TRUE(PutCalibrationRow(d.m_db, row, error)) << error;
    }
    // "start / end text" of every row, by start.
    static std::vector<std::string> Rows(CCalibrationDlg& d) {
        std::vector<std::string> rows;
        Statement stmt(d.m_db);
        TimestampColumn& start = stmt.BindTimestampColumn(1);
        TimestampColumn& end = stmt.BindTimestampColumn(2);
        TextColumn& sac = stmt.BindTextColumn(3, kResponseTextSize);
        EXPECT_TRUE(
            stmt.ExecDirect("SELECT STARTDATE,ENDDATE,SAC FROM CALIBRATION ORDER BY STARTDATE"));
        while (stmt.Fetch()) {
            rows.push_back(FormatTimestamp(start.value) + " / " +
                           (end.isNull() ? "NULL" : FormatTimestamp(end.value)) + " " + sac.str());
        }
        return rows;
    }
    // The channel holds [2001, 2003] "OLD1" and [2003, open] "OLD2"; the SAC file is loaded
    // into the right panel with its codes and the time 2010.01.01 00:00:00, ready to store.
    static void LoadOverTwoRows(CCalibrationDlg& d) {
        const auto y2001 = MakeTimestamp(2001, 1, 1), y2003 = MakeTimestamp(2003, 1, 1);
        Put(d, y2001, &y2003, "OLD1");
        Put(d, y2003, nullptr, "OLD2");
        ClickControl(d, IDC_LOAD_FROM_FILE);
        TypeCodes(d, "2010.01.01 00:00:00");
    }
    // Fills the right panel's codes and time as an operator types them.
    static void TypeCodes(CCalibrationDlg& d, const char* time) {
        TypeInto(d, IDC_FILE_NETWORK, "KQZ");
        TypeInto(d, IDC_FILE_STATION, "ABC");
        TypeInto(d, IDC_FILE_CHANNEL, "BHZ");
        TypeInto(d, IDC_FILE_LOCATION, "00");
        TypeInto(d, IDC_FILE_TIME, time);
    }
};

TEST_F(RealSession, ClickingAnIntervalFillsTheEditsAndStoresOverThatInterval) {
    Choose(Fixture("new.sac", kSac));
    std::vector<std::string> edits;
    on[IDD_FILE_FORMAT] = [](Dialog& f) { ClickControl(f, IDOK); };  // SAC, as checked
    on[IDD_INTERVAL] = [&](Dialog& d) {
        for (int row : {1, 0}) {
            ClickRow(d, IDC_INTERVAL_LIST, row);
            edits.push_back(d.GetDlgItemText(IDC_INTERVAL_START) + " | " +
                            d.GetDlgItemText(IDC_INTERVAL_END));
        }
        ClickControl(d, IDOK);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        LoadOverTwoRows(d);
        ClickControl(d, IDC_STORE_TO_DB);
        EXPECT_EQ(Rows(d),
                  (std::vector<std::string>{
                      "2001.01.01 00:00:00 / 2003.01.01 00:00:00 OLD1",
                      "2003.01.01 00:00:00 / NULL ZEROS 2|POLES 1|-4.44 4.44|CONSTANT 0.4|"}));
    });
    // The list shows the latest interval first.
    EXPECT_EQ(edits, (std::vector<std::string>{"2001.01.01 00:00:00 | 2003.01.01 00:00:00",
                                               "2003.01.01 00:00:00 | "}));
}

// As the operator types the interval, the dialog names the stored row the write would meet
// (after the rows it deletes and closes), and "Записать" waits until the interval fits; a
// text that is not yet a date is left to the write's own refusal.
TEST_F(RealSession, TheIntervalDialogNamesTheRowAnIntervalMeetsBeforeItIsWritten) {
    Choose(Fixture("new.sac", kSac));
    struct Step {
        const char* start;
        const char* end;
        const char* shown;  // the dialog's words; empty: "Записать" may be pressed
    };
    const Step steps[] = {
        {"2010.01.01 00:00:00", "", ""},  // as the panel proposes: closes the open row
        {"2000.01.01 00:00:00", "2002.01.01 00:00:00",
         "Интервал пересекается с записью 2001.01.01 00:00:00 / 2003.01.01 00:00:00"},
        // The first row is covered and would go; the open one stays in the way.
        {"2000.01.01 00:00:00", "2004.01.01 00:00:00",
         "Интервал пересекается с записью 2003.01.01 00:00:00 / без конца"},
        {"2000.01.01 00:00:00", "1999.01.01 00:00:00",
         "Начало интервала должно быть раньше его конца: 2000.01.01 00:00:00 / 1999.01.01 "
         "00:00:00"},
        {"2000.01.01 00:00:00", "1999.13.45 00:00:00", ""},
        {"2000.01.01 00:00:00", "2001.01.01 00:00:00", ""},
    };
    std::vector<std::string> shown, expected;
    std::vector<bool> okEnabled, expectedEnabled;
    bool stayedOpen = false;
    std::size_t boxesAfterRefusedClick = 99;
    on[IDD_FILE_FORMAT] = [](Dialog& f) { ClickControl(f, IDOK); };
    on[IDD_INTERVAL] = [&](Dialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.Window()));
        for (const Step& s : steps) {
            TypeInto(d, IDC_INTERVAL_START, s.start);
            TypeInto(d, IDC_INTERVAL_END, s.end);
            if (!*s.end) Key(d, Qt::Key_Delete);  // the selected text goes
            shown.push_back(d.GetDlgItemText(IDC_INTERVAL_CONFLICT));
            okEnabled.push_back(d.IsItemEnabled(IDOK));
            expected.push_back(s.shown);
            expectedEnabled.push_back(!*s.shown);
            if (std::string(s.shown).starts_with("Интервал")) {
                // Neither a click on "Записать" nor Enter writes what is known to be refused.
                ClickControl(d, IDOK);
                Key(d, Qt::Key_Return);
                stayedOpen = d.Window()->isVisible();
                boxesAfterRefusedClick = script.boxes.boxes.size();
            }
        }
        ClickControl(d, IDOK);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        LoadOverTwoRows(d);
        const std::size_t boxesBefore = script.boxes.boxes.size();
        ClickControl(d, IDC_STORE_TO_DB);
        EXPECT_EQ(boxesAfterRefusedClick, boxesBefore);
        EXPECT_EQ(Rows(d),
                  (std::vector<std::string>{
                      "2000.01.01 00:00:00 / 2001.01.01 00:00:00 ZEROS 2|POLES 1|-4.44 4.44|"
                      "CONSTANT 0.4|",
                      "2001.01.01 00:00:00 / 2003.01.01 00:00:00 OLD1",
                      "2003.01.01 00:00:00 / NULL OLD2"}));
    });
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(okEnabled, expectedEnabled);
    EXPECT_TRUE(stayedOpen);
}

TEST_F(RealSession, ClickingAnIntervalInTheDateEditorFillsItsEdits) {
    std::vector<std::string> edits;
    on[IDD_DATE_EDITOR] = [&](Dialog& e) {
        for (int row : {1, 0}) {  // oldest first; the first is chosen at the start
            ClickRow(e, IDC_DE_INTERVALS, row);
            edits.push_back(e.GetDlgItemText(IDC_DE_START) + " | " + e.GetDlgItemText(IDC_DE_END));
        }
        TypeInto(e, IDC_DE_START, "2000.01.01 00:00:00");
        ClickControl(e, IDC_DE_APPLY);
        ClickControl(e, IDCANCEL);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        const auto y2001 = MakeTimestamp(2001, 1, 1), y2003 = MakeTimestamp(2003, 1, 1);
        Put(d, y2001, &y2003, "OLD1");
        Put(d, y2003, nullptr, "OLD2");
        d.FillSelectors();
        ClickControl(d, IDC_DATE_EDITOR);
        EXPECT_EQ(Rows(d),
                  (std::vector<std::string>{"2000.01.01 00:00:00 / 2003.01.01 00:00:00 OLD1",
                                            "2003.01.01 00:00:00 / NULL OLD2"}));
    });
    EXPECT_EQ(edits, (std::vector<std::string>{"2003.01.01 00:00:00 | ",
                                               "2001.01.01 00:00:00 | 2003.01.01 00:00:00"}));
}

TEST_F(RealSession, ArrowKeysAndEnterInTheFormatQuestionLoadAFapTable) {
    Choose(Fixture("table.txt", kHeaderlessFap));
    on[IDD_FILE_FORMAT] = [](Dialog& f) {
        ClickControl(f, IDC_FORMAT_SAC);
        Key(f, Qt::Key_Down);
        Key(f, Qt::Key_Return);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        ClickControl(d, IDC_LOAD_FROM_FILE);
        EXPECT_EQ(d.m_loadStore.m_nFileFormat, FileFormat::FapKvq);
        EXPECT_NE(d.GetDlgItemText(IDC_FILE_TEXT), "");
    });
    EXPECT_TRUE(BoxesCaptioned("Ошибка при загрузке файла").empty());
}

TEST_F(RealSession, AfterACancelledStartTheMenuConnectionFillsTheUnitListsAndStoring) {
    std::filesystem::remove(LocalIni());
    int asked = 0;
    on[IDD_CONNECT] = [&](Dialog& c) {
        if (asked++ == 0) {
            ClickControl(c, IDCANCEL);
            return;
        }
        c.ChooseItem(IDC_CONNECT_SOURCE,
                     c.Combo(IDC_CONNECT_SOURCE).FindStringExact(-1, "ABC (System DSN)"));
        ClickControl(c, IDOK);
    };
    Choose(Fixture("new.sac", kSac));
    on[IDD_FILE_FORMAT] = [](Dialog& f) { ClickControl(f, IDOK); };
    std::string sensUnit;
    RunMain({}, [&](CCalibrationDlg& d) {
        // Without a connection the lists are empty, and storing is refused.
        ClickControl(d, IDC_LOAD_FROM_FILE);
        TypeCodes(d, "2010.01.01 00:00:00");
        ClickControl(d, IDC_STORE_TO_DB);
        const auto refused = BoxesCaptioned("Запись информации в базу данных");
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].icon(), MB_ICONEXCLAMATION);
        EXPECT_NE(refused[0].text.find("единиц измерения"), std::string::npos);

        d.Click(ID_RECONNECT);
        sensUnit = d.GetDlgItemText(IDC_FILE_CALIB_UNITS);
        EXPECT_EQ(d.GetDlgItemText(IDC_FILE_FREQ_UNITS), "Hz");
        ClickControl(d, IDC_LOAD_FROM_FILE);
        TypeCodes(d, "2010.01.01 00:00:00");
        const std::string calib = d.GetDlgItemText(IDC_FILE_CALIB);
        EXPECT_EQ(calib.find("nan"), std::string::npos) << calib;
        ClickControl(d, IDC_STORE_TO_DB);
        Statement stmt(d.m_db);
        DoubleColumn& sens = stmt.BindDoubleColumn(1);
        ShortColumn& unit = stmt.BindShortColumn(2);
        ASSERT_TRUE(stmt.ExecDirect("SELECT SENS,ID_SENS FROM CALIBRATION"));
        ASSERT_TRUE(stmt.Fetch());
        EXPECT_FALSE(sens.isNull());
        EXPECT_EQ(unit.value, 1);
    });
    EXPECT_EQ(sensUnit, "nm/counts*sec");
    const auto boxes = BoxesCaptioned("Запись информации в базу данных");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Запись прошла успешно!");
}

TEST_F(RealSession, PrintingThatFailsSaysSo) {
    script.printDialog = [](QPrinter& printer) {
        printer.setOutputFileName("/nonexistent-folder/page.pdf");
        return true;
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(ID_AMP_FREQ);
        d.SendCommand(ID_FILE_PRINT);
    });
    const auto failed = BoxesCaptioned("Печать");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].icon(), MB_ICONERROR);
}

}  // namespace
}  // namespace veskarin::test
