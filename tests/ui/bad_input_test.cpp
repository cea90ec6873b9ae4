// Files of any content through the main window's load: each gives what the formats make of it
// or a clear message, never a crash or a hang, and nothing reaches the database.

#include <gtest/gtest.h>

#include <string>

#include "resources/templates.h"
#include "tests/core/bad_files.h"
#include "tests/support/db_query.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

// Feeds a table of input files, one after another, through a single open main window and checks
// what the load leaves on screen. The set-up writes an ini naming the database. The scripted file
// chooser and format dialog are replaced for each file, then the load is clicked and the outcome
// read from controls and boxes.
class BadInput : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteFile(LocalIni(), "[DATABASE]\r\nODBC=ABC\r\nUSER=u\r\nPASSWORD=p\r\n");
    }
};

TEST_F(BadInput, EveryFileEndsInATextOrAMessage) {
    RunMain({}, [&](CCalibrationDlg& d) {
        for (const BadFile& c : BadFiles()) {
            SCOPED_TRACE(c.name);
            script.boxes.Clear();
            const std::string path = work / "input.dat";
            WriteFile(path, c.content);
            script.chooseFile = [&](const FileDialogRequest&) { return std::optional(path); };
            on[IDD_FILE_FORMAT] = [&](Dialog& f) {
                f.CheckRadioButton(IDC_FORMAT_SAC, IDC_FORMAT_FAP_GSE2,
                                   c.asFap ? IDC_FORMAT_FAP_KVQ : IDC_FORMAT_SAC);
                f.Click(IDOK);
            };
            // Both controls keep the previous file's result, so they are emptied for the checks
            // below to speak of this file alone.
            d.SetDlgItemText(IDC_FILE_TEXT, "");
            d.SetDlgItemText(IDC_FILE_LABEL, "");
            d.Click(IDC_LOAD_FROM_FILE);
            EXPECT_FALSE(d.m_bBusy);
            EXPECT_EQ(!d.GetDlgItemText(IDC_FILE_TEXT).empty(), c.outcome == TEXT);
            EXPECT_EQ(!script.boxes.boxes.empty(), c.outcome == MESSAGE);
            if (c.outcome == MESSAGE) {
                EXPECT_EQ(script.boxes.boxes[0].caption, "Ошибка при загрузке файла");
            }
            // Neither text nor box is expected here, so the file name in the label is the only
            // sign that the load went through.
            if (c.outcome == EMPTY_BODY) {
                EXPECT_NE(d.GetDlgItemText(IDC_FILE_LABEL).find("input.dat"), std::string::npos);
            }
        }
        // Starting at -1 keeps an untouched variable from passing as a count of zero.
        long rows = -1;
        ASSERT_TRUE(QueryLong(d.m_db, "SELECT COUNT(*) FROM CALIBRATION", rows));
        EXPECT_EQ(rows, 0) << "nothing is stored unless the operator stores it";
    });
}

}  // namespace
}  // namespace veskarin::test
