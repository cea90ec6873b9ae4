// Files of any content through the main window's load: each gives what the formats make of it
// or a clear message, never a crash or a hang, and nothing reaches the database.

#include <gtest/gtest.h>

#include <string>

#include "resources/templates.h"
#include "tests/support/db_query.h"
#include "tests/core/bad_files.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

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
                f.CheckRadioButton(1000, 1048, c.asFap ? 1047 : 1000);
                f.Click(IDOK);
            };
            d.SetDlgItemText(1008, "");
            d.SetDlgItemText(1021, "");
            d.Click(1025);
            EXPECT_FALSE(d.m_bBusy);
            EXPECT_EQ(!d.GetDlgItemText(1008).empty(), c.outcome == TEXT);
            EXPECT_EQ(!script.boxes.boxes.empty(), c.outcome == MESSAGE);
            if (c.outcome == MESSAGE) {
                EXPECT_EQ(script.boxes.boxes[0].caption, "Ошибка при загрузке файла");
            }
            if (c.outcome == EMPTY_BODY) {
                EXPECT_NE(d.GetDlgItemText(1021).find("input.dat"), std::string::npos);
            }
        }
        long rows = -1;
        ASSERT_TRUE(QueryLong(d.m_db, "SELECT COUNT(*) FROM CALIBRATION", rows));
        EXPECT_EQ(rows, 0) << "nothing is stored unless the operator stores it";
    });
}

}  // namespace
}  // namespace veskarin::test
