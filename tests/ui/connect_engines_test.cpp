// The connection dialog's success report on each engine of the test databases: the tables
// of the database are counted and listed, views are not.

#include <strings.h>
#include <unistd.h>

#include <QApplication>

#include <string>
#include <vector>

#include "app/calibration_dlg.h"
#include "app/connect_dlg.h"
#include "browse/station_prefetch.h"
#include "db/statement.h"
#include "platform/test_script.h"
#include "tests/db/test_databases.h"
#include "tests/support/calibration_row.h"
#include "tests/support/db_query.h"
#include "tests/ui/ui_test_support.h"

namespace veskarin::test {
namespace {

class ConnectReport : public EngineTest {
protected:
    void SetUp() override {
        App();
        EngineTest::SetUp();
    }
    // Chooses the engine's data source in the connection dialog and types its login.
    void EnterEngineSettings(Dialog& d) {
        d.ChooseItem(IDC_CONNECT_SOURCE,
                     d.Combo(IDC_CONNECT_SOURCE)
                         .FindString(-1, std::string(engine().dsn) + " (System DSN)"));
        d.SetDlgItemText(IDC_CONNECT_USER, engine().user);
        d.SetDlgItemText(IDC_CONNECT_PASSWORD, engine().password);
    }
};

TEST_P(ConnectReport, CountsAndListsTheTablesOfTheDatabase) {
    CreateSchema();
    Exec("CREATE VIEW CALIBRATION_VIEW AS SELECT STA FROM CALIBRATION");
    // The tables that were there already (left by other programs) count as well.
    long before = 0;
    {
        Statement s(admin);
        ASSERT_TRUE(s.ok());
        static SQLCHAR type[] = "TABLE";
        ASSERT_NE(SQLTables(s.handle(), nullptr, 0, nullptr, 0, nullptr, 0, type, SQL_NTS),
                  SQL_ERROR);
        while (s.Fetch()) ++before;
    }

    Script script;
    script.onModal = [&](Dialog& d) {
        EnterEngineSettings(d);
        d.Click(IDC_CONNECT_TEST);
        d.Click(IDCANCEL);
    };
    ScriptScope scope(script);
    CConnectDlg dlg("", "", "");
    dlg.DoModal();

    ASSERT_EQ(script.boxes.boxes.size(), 1u);
    const RecordedBox& report = script.boxes.boxes[0];
    EXPECT_EQ(report.caption, "Подключение к источнику данных!");
    const std::string head = std::string("Успешное подключение к DSN: ") + engine().dsn +
                             "\t\r\nПользователь: " + engine().user + "\r\n\r\nКоличество таблиц: ";
    ASSERT_EQ(report.text.rfind(head, 0), 0u) << report.text;
    const int count = std::atoi(report.text.c_str() + head.size());
    EXPECT_EQ(count, before);
    EXPECT_GE(count, 4);
    // One "\t" line per table, the program's four among them, the view not.
    std::vector<std::string> names;
    for (std::size_t at = report.text.find("\r\n\t"); at != std::string::npos;
         at = report.text.find("\r\n\t", at + 1)) {
        const std::size_t end = report.text.find("\r\n", at + 3);
        names.push_back(report.text.substr(at + 3, end - at - 3));
    }
    EXPECT_EQ(static_cast<int>(names.size()), count);
    for (const char* table : {"CALIBRATION", "ID_SENS", "ID_FREQ", "SITECHAN"}) {
        EXPECT_EQ(
            std::count_if(names.begin(), names.end(),
                          [&](const std::string& n) { return strcasecmp(n.c_str(), table) == 0; }),
            1)
            << table;
    }
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) {
                                return strcasecmp(n.c_str(), "CALIBRATION_VIEW") == 0;
                            }),
              0);
}

VESKARIN_ON_ALL_ENGINES(ConnectReport);

// The sessions of the test user that the server sees.
long Sessions(DbConnection& admin, DbmsKind kind) {
    long n = -1;
    QueryLong(admin,
              kind == DBMS_POSTGRESQL
                  ? "SELECT COUNT(*) FROM pg_stat_activity WHERE usename='veskarin'"
                  : "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER='veskarin'",
              n);
    return n;
}

// The server drops a closed session from its list a moment later: the count is read until it
// shows `expected`, or for at most two seconds, and the last reading is given back.
long SessionsWhenSettled(DbConnection& admin, DbmsKind kind, long expected) {
    long n = Sessions(admin, kind);
    for (int i = 0; i < 40 && n != expected; ++i) {
        ::usleep(50000);
        n = Sessions(admin, kind);
    }
    return n;
}

// The count once it has stopped changing (sessions of earlier tests may still be leaving).
long StableSessions(DbConnection& admin, DbmsKind kind) {
    long n = Sessions(admin, kind);
    for (int i = 0; i < 40; ++i) {
        ::usleep(50000);
        const long again = Sessions(admin, kind);
        if (again == n) break;
        n = again;
    }
    return n;
}

class ConnectSessions : public ConnectReport {};

TEST_P(ConnectSessions, TestThenOkLeavesOneConnectionOfTheDialogs) {
    const long before = StableSessions(admin, engine().kind);
    ASSERT_GT(before, 0);
    long afterTest = -1, afterOk = -1, afterRefused = -1;
    Script script;
    script.onModal = [&](Dialog& d) {
        EnterEngineSettings(d);
        d.Click(IDC_CONNECT_TEST);
        afterTest = SessionsWhenSettled(admin, engine().kind, before + 1);
        d.Click(IDC_CONNECT_TEST);
        afterOk = SessionsWhenSettled(admin, engine().kind, before + 1);
        d.SetDlgItemText(IDC_CONNECT_PASSWORD, "wrong password");
        d.Click(IDOK);  // refused: the dialog stays, its earlier connection is gone
        afterRefused = SessionsWhenSettled(admin, engine().kind, before);
        d.SetDlgItemText(IDC_CONNECT_PASSWORD, engine().password);
        d.Click(IDOK);
    };
    ScriptScope scope(script);
    {
        CConnectDlg dlg("", "", "");
        ASSERT_EQ(dlg.DoModal(), IDOK);
        db.Adopt(dlg.TakeConnection());
    }
    EXPECT_EQ(afterTest, before + 1);
    EXPECT_EQ(afterOk, before + 1);
    EXPECT_EQ(afterRefused, before);
    // Handed over: the session outlives the dialog and serves its new owner.
    EXPECT_EQ(SessionsWhenSettled(admin, engine().kind, before + 1), before + 1);
    long one = 0;
    EXPECT_TRUE(QueryLong(db, "SELECT 1", one));
    EXPECT_EQ(one, 1);
    db.Disconnect();
    EXPECT_EQ(SessionsWhenSettled(admin, engine().kind, before), before);
}

VESKARIN_ON_SERVER_ENGINES(ConnectSessions);

// The main window's first fill and the station list read beside its start (the program reads
// it on the settings the window tries first): taken when nothing came between, left for the
// window's own query when the start asked the operator anything.
class WindowStartStations : public ConnectReport {
protected:
    // Stations of mixed letter case, stored out of order.
    void PutStations() {
        CalibrationRow row{.network = "KQZ", .location = "00", .channel = "BHZ",
                           .start = MakeTimestamp(2010, 1, 5), .sac = "ZEROS 0"};
        for (const char* sta : {"ZZZ", "abd", "ABC", "M01"}) {
            row.station = sta;
            std::string error;
            ASSERT_TRUE(PutCalibrationRow(admin, row, error)) << error;
        }
    }

    struct Start {
        std::vector<std::string> stations;  // the station list the window showed
        bool left = false;                  // the list read beside the start was not taken
        std::vector<std::string> boxes;     // the texts of the boxes shown
    };

    // Starts the main window from the command line with the list read beside it; the
    // questions are answered from `answers`.
    Start RunWindow(std::vector<int> answers = {}) {
        Start start;
        StationPrefetch prefetch(engine().dsn, engine().user, engine().password);
        Script script;
        script.boxes.answers.assign(answers.begin(), answers.end());
        script.onModal = [&](Dialog& d) {
            if (d.TemplateId() != IDD_CALIBRATION) return;
            auto& main = static_cast<CCalibrationDlg&>(d);
            const ComboBox list = main.Combo(IDC_STATION);
            for (int i = 0; i < list.GetCount(); ++i) start.stations.push_back(list.GetLBText(i));
            start.left = prefetch.Take(main.m_db).has_value();
            main.Click(ID_EXIT);
        };
        ScriptScope scope(script);
        const std::string dsn = std::string("odbc=") + engine().dsn;
        CCalibrationDlg dlg({"veskarin", dsn, std::string("user=") + engine().user,
                             std::string("password=") + engine().password, dsn});
        dlg.m_pStationPrefetch = &prefetch;
        dlg.DoModal();
        for (const RecordedBox& b : script.boxes.boxes) start.boxes.push_back(b.text);
        return start;
    }
};

TEST_P(WindowStartStations, AQuietStartTakesTheListReadBesideIt) {
    CreateSchema();
    PutStations();
    const Start start = RunWindow();
    EXPECT_EQ(start.stations, (std::vector<std::string>{"ABC", "abd", "M01", "ZZZ"}));
    EXPECT_FALSE(start.left) << "the window asked the stations itself";
    EXPECT_TRUE(start.boxes.empty());
}

TEST_P(WindowStartStations, AStartThatAskedAboutTheTablesAsksTheStationsItself) {
    CreateSchema();
    PutStations();
    Exec("DROP TABLE SITECHAN");
    const Start start = RunWindow({IDNO});
    EXPECT_EQ(start.boxes, (std::vector<std::string>{
                               "В базе данных отсутствует таблица SITECHAN.\r\nСоздать?"}));
    EXPECT_EQ(start.stations, (std::vector<std::string>{"ABC", "abd", "M01", "ZZZ"}));
    EXPECT_TRUE(start.left) << "a list read before the question was taken";
}

VESKARIN_ON_SERVER_ENGINES(WindowStartStations);

}  // namespace
}  // namespace veskarin::test
