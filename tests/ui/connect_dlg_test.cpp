// The connection dialog and the data-source editor it opens.

#include <sqlext.h>

#include "app/connect_dlg.h"
#include "app/data_source_editor.h"
#include "db/statement.h"
#include "settings/profile_file.h"
#include "tests/support/db_query.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

const std::vector<std::string> kAllEntries = {
    "ABC (System DSN)", "abd (System DSN)", "Bad (System DSN)", "Sys (User DSN) (System DSN)",
    "ab (User DSN)",    "Local (User DSN)",
};

class ConnectDialog : public AppTest {
protected:
    // Runs the dialog opened with `dsn`; `inside` drives it.
    int Run(const char* dsn, std::function<void(CConnectDlg&)> inside, Dialog* parent = nullptr) {
        on[IDD_CONNECT] = [&](Dialog& d) { inside(static_cast<CConnectDlg&>(d)); };
        CConnectDlg dlg(dsn, "user", "pw", parent);
        const int result = dlg.DoModal();
        env = dlg.Connection().Env();
        dbc = dlg.Connection().Dbc();
        handedDsn = dlg.m_szDSN;
        // After OK the connection is the caller's, and outlives the dialog.
        if (result == IDOK) handed.Adopt(dlg.TakeConnection());
        return result;
    }
    std::vector<RecordedBox> Reports() const {
        return BoxesCaptioned("Подключение к источнику данных!");
    }

    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    std::string handedDsn;
    RecordingMessageBoxes handedBoxes;
    DbConnection handed;
};

TEST_F(ConnectDialog, ListsSystemThenUserSourcesWithTheirSuffixes) {
    std::vector<std::string> entries;
    std::string user, password;
    Run("", [&](CConnectDlg& d) {
        entries = Entries(d.Combo(IDC_CONNECT_SOURCE));
        user = d.GetDlgItemText(IDC_CONNECT_USER);
        password = d.GetDlgItemText(IDC_CONNECT_PASSWORD);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(entries, kAllEntries);
    EXPECT_EQ(user, "user");
    EXPECT_EQ(password, "pw");
}

TEST_F(ConnectDialog, SelectsByPrefixFromTheSecondEntryOn) {
    struct {
        const char* dsn;
        const char* selected;
        // clang-format off
    } cases[] = {
        {"ABC", "ABC (System DSN)"},  // only the first entry matches: found after wrapping
        {"ab", "abd (System DSN)"},   // the first match from the second entry, case ignored
        {"", "abd (System DSN)"},     // everything matches: the second entry
        {"LOCAL", "Local (User DSN)"},
        {"nothing", "ABC (System DSN)"},  // no match: the first entry
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dsn);
        std::string selected;
        Run(c.dsn, [&](CConnectDlg& d) {
            selected = d.GetDlgItemText(IDC_CONNECT_SOURCE);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(ConnectDialog, ASystemSourceNamedWithTheUserSuffixConnectsUnderItsFullName) {
    const int result = Run("", [](CConnectDlg& d) {
        d.ChooseItem(
            IDC_CONNECT_SOURCE,
            d.Combo(IDC_CONNECT_SOURCE).FindStringExact(-1, "Sys (User DSN) (System DSN)"));
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(handedDsn, "Sys (User DSN)");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].text.rfind(
                  "Успешное подключение к DSN: Sys (User DSN)\t\r\nПользователь: user\r\n\r\n", 0),
              0u);
}

TEST_F(ConnectDialog, TestThenOkConnectsTwiceAndRetitlesTheParent) {
    Dialog title(IDD_SAVE_SETTINGS);  // any window with a title
    ASSERT_TRUE(title.Create());
    SQLHDBC afterTest = SQL_NULL_HDBC;
    const int result = Run(
        "ABC",
        [&](CConnectDlg& d) {
            d.Click(IDC_CONNECT_TEST);
            afterTest = d.Connection().Dbc();
            ASSERT_NE(afterTest, nullptr);
            d.Click(IDOK);
        },
        &title);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Reports().size(), 2u);
    // The dialog is gone; the connection it handed over still answers.
    long one = 0;
    EXPECT_TRUE(QueryLong(handed, "SELECT 1", one));
    EXPECT_EQ(one, 1);
    // That only one connection is left is seen from the servers' side (connect_engines_test).
    EXPECT_EQ(title.GetWindowText(), "Veskarin (v2014.03.03)   Источник данных: ABC, Пользователь: user");
    for (const RecordedBox& b : script.boxes.boxes) EXPECT_EQ(b.text.find("pw"), std::string::npos);
    title.DestroyWindow();
}

TEST_F(ConnectDialog, ARefusedOkKeepsTheDialogOpenAndCancelLeavesNoConnection) {
    bool openAfterOk = false;
    std::string userAfterOk;
    const int result = Run("Bad", [&](CConnectDlg& d) {
        d.SetDlgItemText(IDC_CONNECT_USER, "typed");
        d.Click(IDOK);
        openAfterOk = d.IsWindow();
        userAfterOk = d.GetDlgItemText(IDC_CONNECT_USER);
        d.PressEscape();
    });
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(userAfterOk, "typed");
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(env, nullptr);
    EXPECT_EQ(dbc, nullptr);
    const auto errors = BoxesCaptioned("Ошибка при подключении к базе данных");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0].text.rfind("При попытке подключения к базе данных произошла ошибка:\r\n", 0), 0u);
    EXPECT_GT(errors[0].text.size(), 60u);
    EXPECT_EQ(errors[0].icon(), MB_ICONERROR);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ConnectDialog, TheReportCountsTablesNotViews) {
    {
        RecordingMessageBoxes quiet;
        DbConnection admin;
        admin.SetSettings("ABC", "", "");
        ASSERT_TRUE(admin.Connect());
        ASSERT_TRUE(ExecuteOnce(admin, "CREATE TABLE T1(A INT)"));
        ASSERT_TRUE(ExecuteOnce(admin, "CREATE TABLE T2(A INT)"));
        ASSERT_TRUE(ExecuteOnce(admin, "CREATE VIEW V1 AS SELECT A FROM T1"));
    }
    Run("ABC", [](CConnectDlg& d) {
        d.Click(IDC_CONNECT_TEST);
        d.Click(IDCANCEL);
    });
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].text,
              "Успешное подключение к DSN: ABC\t\r\nПользователь: user\r\n\r\n"
              "Количество таблиц: 2\r\n\tT1\r\n\tT2\r\n");
    EXPECT_EQ(Reports()[0].icon(), MB_ICONINFORMATION);
}

// ---- the data-source editor ----

TEST_F(ConnectDialog, TheEditorAddsEditsAndRemovesUserSourcesAndTheListIsRefilled) {
    const std::string systemIniBefore = ReadFile(OdbcSandbox::Get().systemIni());
    std::vector<std::string> afterAdd, afterEdit, afterRemove, connectList;
    on[IDD_DATA_SOURCE] = [](Dialog& d) {
        if (d.GetDlgItemText(IDC_DSN_NAME).empty()) {
            d.SetDlgItemText(IDC_DSN_NAME, "New Source");
            d.SetDlgItemText(IDC_DSN_ATTRIBUTES,
                             "Database=/tmp/new.db\r\n\r\nnot a pair\r\nTimeout = 100\r\n");
        } else {
            EXPECT_EQ(d.GetDlgItemText(IDC_DSN_DRIVER), "SQLite3");
            EXPECT_EQ(d.GetDlgItemText(IDC_DSN_ATTRIBUTES),
                      "Database=/tmp/new.db\r\nTimeout=100\r\n");
            d.SetDlgItemText(IDC_DSN_ATTRIBUTES, "Database=/tmp/other.db\r\n");
        }
        d.Click(IDOK);
    };
    on[IDD_DATA_SOURCES] = [&](Dialog& dlg) {
        auto& d = static_cast<CDataSourcesDlg&>(dlg);
        d.Click(IDC_DSN_ADD);
        ListBox list = d.List(IDC_DSN_LIST);
        for (int i = 0; i < list.GetCount(); ++i) afterAdd.push_back(list.GetText(i));
        d.ChooseItem(IDC_DSN_LIST, d.List(IDC_DSN_LIST).FindString(-1, "New Source (User DSN)"));
        d.Click(IDC_DSN_EDIT);
        afterEdit = {
            GetPrivateProfileString("New Source", "Database", "", OdbcSandbox::Get().userIni()),
            GetPrivateProfileString("New Source", "Timeout", "<none>",
                                    OdbcSandbox::Get().userIni())};
        d.Click(IDCANCEL);
    };
    Run("", [&](CConnectDlg& d) {
        d.Click(IDC_CONNECT_ODBC_ADMIN);
        connectList = Entries(d.Combo(IDC_CONNECT_SOURCE));
        d.Click(IDCANCEL);
    });
    EXPECT_NE(std::find(afterAdd.begin(), afterAdd.end(), "New Source (User DSN) — SQLite3"),
              afterAdd.end());
    EXPECT_EQ(afterEdit, (std::vector<std::string>{"/tmp/other.db", "<none>"}));
    EXPECT_EQ(connectList.back(), "New Source (User DSN)");  // refilled after the editor

    // Removing asks first; a system source cannot be changed here.
    on[IDD_DATA_SOURCES] = [&](Dialog& dlg) {
        auto& d = static_cast<CDataSourcesDlg&>(dlg);
        d.ChooseItem(IDC_DSN_LIST, d.List(IDC_DSN_LIST).FindString(-1, "ABC (System DSN)"));
        d.Click(IDC_DSN_REMOVE);
        d.ChooseItem(IDC_DSN_LIST, d.List(IDC_DSN_LIST).FindString(-1, "New Source (User DSN)"));
        d.Click(IDC_DSN_REMOVE);
        ListBox list = d.List(IDC_DSN_LIST);
        for (int i = 0; i < list.GetCount(); ++i) afterRemove.push_back(list.GetText(i));
        d.Click(IDCANCEL);
    };
    script.boxes.boxes.clear();
    Run("", [&](CConnectDlg& d) {
        d.Click(IDC_CONNECT_ODBC_ADMIN);
        d.Click(IDCANCEL);
    });
    const auto boxes = BoxesCaptioned("Источники данных ODBC");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].icon(), MB_ICONINFORMATION);  // the system source stays
    EXPECT_EQ(boxes[1].text, "Удалить источник данных New Source?");
    EXPECT_EQ(afterRemove.size(), kAllEntries.size());
    EXPECT_EQ(ReadFile(OdbcSandbox::Get().systemIni()), systemIniBefore);
    EXPECT_EQ(
        GetPrivateProfileString("New Source", "Driver", "<gone>", OdbcSandbox::Get().userIni()),
        "<gone>");
    EXPECT_EQ(GetPrivateProfileString("ab", "Driver", "", OdbcSandbox::Get().userIni()), "SQLite3");
}

TEST_F(ConnectDialog, ASourceAddedInTheEditorIsTheOneChosenAndWhatWasTypedStays) {
    std::string offered, chosen, user, password;
    on[IDD_DATA_SOURCE] = [&](Dialog& d) {
        offered = d.GetDlgItemText(IDC_DSN_ATTRIBUTES);  // the only driver: SQLite3
        d.SetDlgItemText(IDC_DSN_NAME, "Fresh");
        d.SetDlgItemText(IDC_DSN_ATTRIBUTES, "Database=/tmp/fresh.db\r\n");
        d.Click(IDOK);
    };
    on[IDD_DATA_SOURCES] = [&](Dialog& d) {
        d.Click(IDC_DSN_ADD);
        d.Click(IDCANCEL);
    };
    Run("ABC", [&](CConnectDlg& d) {
        d.SetDlgItemText(IDC_CONNECT_USER, "typed");
        d.SetDlgItemText(IDC_CONNECT_PASSWORD, "pw2");
        d.Click(IDC_CONNECT_ODBC_ADMIN);
        chosen = d.GetDlgItemText(IDC_CONNECT_SOURCE);
        user = d.GetDlgItemText(IDC_CONNECT_USER);
        password = d.GetDlgItemText(IDC_CONNECT_PASSWORD);
        d.Click(IDCANCEL);
    });
    RemoveUserDataSource("Fresh");
    EXPECT_EQ(offered, "Database=\r\nTimeout=5000\r\n");
    EXPECT_EQ(chosen, "Fresh (User DSN)");
    EXPECT_EQ(user, "typed");
    EXPECT_EQ(password, "pw2");

    // Nothing added: the entry chosen before stays chosen.
    on[IDD_DATA_SOURCES] = [](Dialog& d) { d.Click(IDCANCEL); };
    Run("ABC", [&](CConnectDlg& d) {
        d.ChooseItem(IDC_CONNECT_SOURCE,
                     d.Combo(IDC_CONNECT_SOURCE).FindStringExact(-1, "Local (User DSN)"));
        d.Click(IDC_CONNECT_ODBC_ADMIN);
        chosen = d.GetDlgItemText(IDC_CONNECT_SOURCE);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(chosen, "Local (User DSN)");
}

TEST(DataSourceKeys, ANewSourceIsOfferedItsDriversUsualKeys) {
    const struct {
        const char* driver;
        const char* keys;
    } cases[] = {
        {"SQLite3", "Database=\r\nTimeout=5000\r\n"},
        {"PostgreSQL ANSI", "Servername=localhost\r\nPort=5432\r\nDatabase=\r\n"},
        {"PostgreSQL Unicode", "Servername=localhost\r\nPort=5432\r\nDatabase=\r\n"},
        {"MariaDB Unicode", "SERVER=localhost\r\nPORT=3306\r\nDATABASE=\r\n"},
        {"MySQL ODBC 8.0 Unicode Driver", "SERVER=localhost\r\nPORT=3306\r\nDATABASE=\r\n"},
        {"FreeTDS", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UsualDriverKeys(c.driver), c.keys) << c.driver;
}

TEST_F(ConnectDialog, TheEditorRefusesANameWithoutTextOrWithReservedCharacters) {
    std::vector<std::string> refusals;
    on[IDD_DATA_SOURCE] = [&](Dialog& d) {
        for (const char* name : {"", "a=b", "x[1]"}) {
            d.SetDlgItemText(IDC_DSN_NAME, name);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsWindow()) << name;
        }
        d.Click(IDCANCEL);
    };
    CDataSourceDlg dlg("", "", "");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const auto boxes = BoxesCaptioned("Источник данных ODBC");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Введите название источника данных.");
}

}  // namespace
}  // namespace veskarin::test
