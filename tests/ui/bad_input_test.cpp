// Files of any content through the main window's load: each gives what the formats make of it
// or a clear message, never a crash or a hang, and nothing reaches the database.

#include <gtest/gtest.h>

#include <string>

#include "db/statement.h"
#include "resources/templates.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

std::string Binary() {
    std::string s;
    for (int i = 0; i < 4096; ++i) s.push_back(static_cast<char>((i * 7919) & 0xFF));
    return s;
}

std::string CountOf(const std::string& count) {
    return "ZEROS " + count + "\nPOLES " + count + "\n-1 0\nCONSTANT 1\n";
}

// What the operator sees after the load.
enum Outcome {
    TEXT,        // the text is in the panel
    MESSAGE,     // a message says why nothing is there
    EMPTY_BODY,  // the header's fields and the file's label, with an empty text: the file
                 // holds no body, which is no error of its own
};

class BadInput : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        WriteFile(LocalIni(), "[DATABASE]\r\nODBC=ABC\r\nUSER=u\r\nPASSWORD=p\r\n");
    }
};

TEST_F(BadInput, EveryFileEndsInATextOrAMessage) {
    const std::string asterisk =
        "* ****************************\n* Network           : XX\n* Station           : ABC\n"
        "* Component         : BHZ\n* Start             : 2005,032,10:20:30.0000\n"
        "* ****************************\nZEROS 0\nPOLES 0\nCONSTANT 1\n";
    const struct {
        const char* name;
        std::string content;
        int choice;  // the family answered for a header-less file
        Outcome outcome;
    } cases[] = {
        {"empty", "", 1000, EMPTY_BODY},
        {"binary", Binary(), 1000, MESSAGE},  // no "ZEROS": the wrong family
        {"binary as FAP", Binary(), 1047, TEXT},
        {"NUL bytes", std::string("ZEROS 1\0\0\nPOLES 1\n-1 0\nCONSTANT 1\n", 34), 1000, TEXT},
        {"long lines", "ZEROS 0\nPOLES 0\nCONSTANT " + std::string(100000, '7') + "\n", 1000, TEXT},
        {"long FAP line", std::string(100000, '1') + " 2 3\n", 1047, TEXT},
        {"10 MB", std::string(10 * 1024 * 1024, 'x'), 1000, MESSAGE},
        {"count 2000000000", CountOf("2000000000"), 1000, TEXT},
        {"count -5", CountOf("-5"), 1000, TEXT},
        {"Windows-1251 comment",
         "# Station ABC\n# Comment \xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\nZEROS 0\nPOLES "
         "0\nCONSTANT 1\n",
         1000, TEXT},
        {"asterisk header cut after 1 line", asterisk.substr(0, 31), 1000, EMPTY_BODY},
        {"asterisk header cut after 3 lines", asterisk.substr(0, asterisk.find("* Comp")), 1000,
         EMPTY_BODY},
        {"asterisk header without its body", asterisk.substr(0, asterisk.find("ZEROS")), 1000,
         EMPTY_BODY},
        {"CAL2 line alone", "CAL2 ABC   BHZ\n", 1000, EMPTY_BODY},
        {"CAL2 without table", "CAL2 ABC   BHZ      2005/01/01 00:00\nFAP2\n", 1000, EMPTY_BODY},
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            script.boxes.Clear();
            const std::string path = work / "input.dat";
            WriteFile(path, c.content);
            script.chooseFile = [&](const FileDialogRequest&) { return std::optional(path); };
            on[IDD_FILE_FORMAT] = [&](Dialog& f) {
                f.CheckRadioButton(1000, 1048, c.choice);
                f.Click(IDOK);
            };
            d.SetDlgItemText(1008, "");
            d.SetDlgItemText(1021, "");
            d.Click(1025);
            EXPECT_FALSE(d.m_bBusy);
            EXPECT_EQ(!d.GetDlgItemText(1008).empty(), c.outcome == TEXT);
            EXPECT_EQ(!script.boxes.boxes.empty(), c.outcome == MESSAGE);
            if (c.outcome == MESSAGE)
                EXPECT_EQ(script.boxes.boxes[0].caption, "Ошибка при загрузке файла");
            if (c.outcome == EMPTY_BODY)
                EXPECT_NE(d.GetDlgItemText(1021).find("input.dat"), std::string::npos);
        }
        long rows = -1;
        ASSERT_TRUE(QueryLong(d.m_db, "SELECT COUNT(*) FROM CALIBRATION", rows));
        EXPECT_EQ(rows, 0) << "nothing is stored unless the operator stores it";
    });
}

}  // namespace
}  // namespace veskarin::test
