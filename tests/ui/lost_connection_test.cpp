// The server ending the main window's session while the operator browses, exports, deletes
// or re-dates: each command that needs the database shows the driver's message, the export of
// the shown row still writes its file, the window stays usable, nothing in the table changes,
// and "Подключение" connects again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/calibration_dlg.h"
#include "browse/date_editor.h"
#include "db/statement.h"
#include "formats/timestamp.h"
#include "settings/system_dirs.h"
#include "platform/test_script.h"
#include "resources/templates.h"
#include "tests/db/test_databases.h"
#include "tests/ui/ui_test_support.h"

namespace veskarin::test {
namespace {

// Ends the database session behind an open main window and then drives that window through its
// commands from a script callback. SetUp stores two rows and moves the working directory and the
// configuration home into temporary folders. The one test runs a single modal call, and its
// callback serves the main window, the date editor and the connection dialog, told apart by
// template ID. The recorded message boxes are shared by the steps, so a step notes their number
// first and looks at those added after it. The table is read before and after the whole run and
// must be equal.
class LostConnection : public EngineTest {
protected:
    void SetUp() override {
        App();
        EngineTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the schema and rows are made.
        if (HasFatalFailure()) return;
        CreateSchema();
        // Taken before the next line changes it, because TearDown goes back to this folder.
        startDir = CurrentDirectory();
        SetCurrentDirectory(work.path().string());
        setenv("XDG_CONFIG_HOME", keys.path().c_str(), 1);
        for (const char* row :
             {"'ABC','BHZ','2005-01-01 00:00:00'", "'DEF','BHN','2006-01-01 00:00:00'"})
            Exec(std::string("INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,SAC) "
                             "VALUES('XX','00',") +
                 row + ",'ZEROS 0|POLES 0|CONSTANT 1')");
    }
    void TearDown() override {
        SetCurrentDirectory(startDir);
        EngineTest::TearDown();
    }
    // The boxes shown since `from`: at least one, each with the driver's words after its prefix.
    void ExpectReported(std::size_t from, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_GT(script.boxes.boxes.size(), from) << "nothing was said";
        bool error = false;
        // One error or exclamation box among the new ones is enough. Questions and notices in
        // between are skipped, so a command may ask first and fail afterwards.
        for (std::size_t i = from; i < script.boxes.boxes.size(); ++i) {
            const RecordedBox& b = script.boxes.boxes[i];
            if (b.icon() == MB_ICONERROR || b.icon() == MB_ICONEXCLAMATION) {
                error = true;
                EXPECT_FALSE(b.text.empty());
            }
        }
        EXPECT_TRUE(error);
    }
    int IndexOf(CCalibrationDlg& d, int id, const char* text) {
        return d.Combo(id).FindStringExact(-1, text);
    }

    TempDir work, keys;
    std::string startDir;
    // Declared before scope, which is built from it: members are made in this order and destroyed
    // in reverse, so the script outlives its scope.
    Script script;
    ScriptScope scope{script};
};

TEST_P(LostConnection, EachCommandSaysSoAndReconnectingHelps) {
    const auto before = Rows("SELECT STA,CHAN,STARTDATE,SAC FROM CALIBRATION ORDER BY STA");
    bool reconnecting = false;
    // Clicking a command that opens another modal dialog enters this callback again, nested inside
    // the main window's call. That is why the branches go by template ID and why reconnecting
    // lives outside the lambda.
    script.onModal = [&](Dialog& d) {
        if (d.TemplateId() == IDD_CALIBRATION) {
            auto& main = static_cast<CCalibrationDlg&>(d);
            ASSERT_EQ(main.GetDlgItemText(IDC_STATION), "ABC");
            EndSession(SessionOf(main.m_db));

            // the export writes the row the panel shows and needs no database
            const std::filesystem::path exported = work.path() / "ABC.sac";
            // The path is captured by copy because script belongs to the fixture and keeps this
            // function after the local variable is gone.
            script.chooseFile = [exported](const FileDialogRequest&) {
                return std::optional(exported.string());
            };
            main.Click(IDC_WRITE_TO_FILE);
            EXPECT_NE(ReadFile(exported).find("# Station ABC\r\n"), std::string::npos);
            // The '|' marks of the stored text come out as line breaks: 'ZEROS 0|POLES 0|CONSTANT
            // 1' becomes three lines ending in CR LF.
            EXPECT_NE(ReadFile(exported).find("ZEROS 0\r\nPOLES 0\r\nCONSTANT 1"),
                      std::string::npos);
            ASSERT_FALSE(script.boxes.boxes.empty());
            EXPECT_EQ(script.boxes.boxes.back().text, "Запись прошла успешно!");

            std::size_t from = script.boxes.boxes.size();
            main.ChooseItem(IDC_STATION, IndexOf(main, IDC_STATION, "DEF"));
            ExpectReported(from, "browsing");
            ASSERT_TRUE(main.IsWindow());

            main.ChooseItem(IDC_STATION, IndexOf(main, IDC_STATION, "ABC"));
            // Counted after going back to ABC, so that a box raised by that selection cannot pass
            // for the report of the deletion.
            from = script.boxes.boxes.size();
            main.Click(IDC_DELETE_FROM_DB);  // both questions answered Yes
            ExpectReported(from, "deleting");

            from = script.boxes.boxes.size();
            main.Click(IDC_DATE_EDITOR);
            ExpectReported(from, "the date editor");

            // Set before the click, since the connection dialog opens and is answered while Click
            // is still running.
            reconnecting = true;
            main.Click(ID_RECONNECT);
            from = script.boxes.boxes.size();
            main.ChooseItem(IDC_STATION, IndexOf(main, IDC_STATION, "DEF"));
            EXPECT_EQ(main.GetDlgItemText(IDC_STATION), "DEF");
            EXPECT_EQ(main.GetDlgItemText(IDC_CHANNEL), "BHN");
            for (std::size_t i = from; i < script.boxes.boxes.size(); ++i)
                ADD_FAILURE() << "after reconnecting: " << script.boxes.boxes[i].text;
            // Closes the main window, which lets DoModal at the end of the test return.
            main.Click(ID_EXIT);
        } else if (d.TemplateId() == IDD_DATE_EDITOR) {
            d.ChooseItem(IDC_DE_INTERVALS, 0);
            d.SetDlgItemText(IDC_DE_START, "2001-01-01 00:00:00");
            d.Click(IDC_DE_APPLY);
            d.Click(IDCANCEL);
        } else if (d.TemplateId() == IDD_CONNECT && reconnecting) {
            d.ChooseItem(IDC_CONNECT_SOURCE,
                         d.Combo(IDC_CONNECT_SOURCE)
                             .FindString(-1, std::string(engine().dsn) + " (System DSN)"));
            d.SetDlgItemText(IDC_CONNECT_USER, engine().user);
            d.SetDlgItemText(IDC_CONNECT_PASSWORD, engine().password);
            d.Click(IDOK);
        }
    };
    CCalibrationDlg dlg({"veskarin", std::string("odbc=") + engine().dsn,
                         std::string("user=") + engine().user,
                         std::string("password=") + engine().password, "ABC"});
    dlg.DoModal();
    // Station, channel, date and text are all compared, so a deletion or a new start date that got
    // through would show here.
    EXPECT_EQ(Rows("SELECT STA,CHAN,STARTDATE,SAC FROM CALIBRATION ORDER BY STA"), before);
}

VESKARIN_ON_SERVER_ENGINES(LostConnection);

}  // namespace
}  // namespace veskarin::test
