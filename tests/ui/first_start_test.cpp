// The embedded default: a first start with no settings anywhere offers the program's own
// SQLite database, makes it with its tables and the samples, and the window opens on it.

#include <filesystem>

#include "app/calibration_app.h"
#include "app/data_source_editor.h"
#include "app/first_start.h"
#include "app/installed_files.h"
#include "db/statement.h"
#include "formats/timestamp.h"
#include "settings/profile_file.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

class FirstStart : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        RemoveUserDataSource(kEmbeddedDsn);
    }
    void TearDown() override {
        RemoveUserDataSource(kEmbeddedDsn);
        AppTest::TearDown();
    }

    // Runs the application object as main() does; the main window's state and its station
    // list are kept, and the window is closed through "Выход".
    void RunApp(std::vector<std::string> args = {}) {
        args.insert(args.begin(), "veskarin");
        opened = false;
        stations.clear();
        on[IDD_CALIBRATION] = [&](Dialog& d) {
            auto& main = static_cast<CCalibrationDlg&>(d);
            state = Capture(main);
            opened = true;
            stations = Entries(main.Combo(IDC_STATION));
            shownTime = main.GetDlgItemText(IDC_TIME);
            main.Click(ID_EXIT);
        };
        CCalibrationApp app(args);
        app.InitInstance();
    }

    std::string Database() const { return data / "veskarin/veskarin.db"; }

    // Runs `sql` on the program's own database, on a connection of the test's own.
    static void Execute(const std::string& sql) {
        DbConnection db;
        db.SetSettings(kEmbeddedDsn, "", "");
        ASSERT_TRUE(db.Connect().connected);
        Statement statement(db);
        ASSERT_TRUE(statement.ExecDirect(sql)) << sql << ": " << statement.Diagnostic();
    }
    // Every row of the program's own database: codes and interval.
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        DbConnection db;
        db.SetSettings(kEmbeddedDsn, "", "");
        EXPECT_TRUE(db.Connect().connected);
        Statement stmt(db);
        TextColumn& net = stmt.BindTextColumn(1, 8);
        TextColumn& sta = stmt.BindTextColumn(2, 8);
        TextColumn& loc = stmt.BindTextColumn(3, 8);
        TextColumn& chan = stmt.BindTextColumn(4, 8);
        TimestampColumn& start = stmt.BindTimestampColumn(5);
        TimestampColumn& end = stmt.BindTimestampColumn(6);
        EXPECT_TRUE(stmt.ExecDirect("SELECT NETWORK,STA,LOCATION,CHAN,STARTDATE,ENDDATE FROM "
                                    "CALIBRATION ORDER BY STA,CHAN,STARTDATE"));
        while (stmt.Fetch())
            rows.push_back(net.str() + " " + sta.str() + " " + loc.str() + " " + chan.str() + " " +
                           FormatTimestamp(start.value) + " / " +
                           (end.isNull() ? "-" : FormatTimestamp(end.value)));
        return rows;
    }

    TempDir data;
    std::vector<std::string> stations;
    std::string shownTime;
};

TEST_F(FirstStart, YesMakesTheDatabaseWithTheSamplesAndTheNextStartConnectsAtOnce) {
    script.boxes.answers = {IDYES, IDYES};
    bool dialogShown = false;
    on[IDD_CONNECT] = [&](Dialog&) { dialogShown = true; };
    RunApp();

    const std::vector<RecordedBox> asked = BoxesCaptioned("Первый запуск");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].text.find(Database()), std::string::npos) << asked[0].text;
    EXPECT_EQ(asked[0].buttons(), MB_YESNO);
    EXPECT_NE(asked[1].text.find("образцы"), std::string::npos) << asked[1].text;
    // The four table questions and their reports were covered by the first Yes: nothing else
    // was asked or said.
    EXPECT_EQ(script.boxes.boxes.size(), 2u);
    EXPECT_FALSE(dialogShown);

    EXPECT_TRUE(std::filesystem::exists(Database()));
    EXPECT_EQ(GetPrivateProfileString("DATABASE", "ODBC", "", LocalIni()), "Veskarin");
    EXPECT_EQ(GetPrivateProfileString("Veskarin", "Database", "", OdbcSandbox::Get().userIni()),
              Database());
    ASSERT_TRUE(opened);
    EXPECT_EQ(state.title, "Veskarin (v2014.03.03) DSN: Veskarin, User: ");
    EXPECT_TRUE(state.connected);
    EXPECT_EQ(stations, (std::vector<std::string>{"TMK", "VSK"}));
    // The first station's first row is shown (TMK SHE, a FAP table of 2018).
    EXPECT_EQ(shownTime, "2018.04.17 06:30:00");

    // The next start reads the settings file: no question, the same database.
    script.boxes.boxes.clear();
    RunApp();
    EXPECT_TRUE(script.boxes.boxes.empty());
    EXPECT_EQ(state.title, "Veskarin (v2014.03.03) DSN: Veskarin, User: ");
    EXPECT_EQ(stations, (std::vector<std::string>{"TMK", "VSK"}));
}

TEST_F(FirstStart, YesWithoutTheSamplesGivesAnEmptyDatabaseWithItsTables) {
    script.boxes.answers = {IDYES, IDNO};
    RunApp();
    EXPECT_EQ(BoxesCaptioned("Первый запуск").size(), 2u);
    EXPECT_TRUE(state.connected);
    EXPECT_TRUE(stations.empty());
    EXPECT_FALSE(state.freqUnits.empty());  // ID_FREQ was created and filled
}

TEST_F(FirstStart, NoOpensTheConnectionDialogAndMakesNothing) {
    script.boxes.answers = {IDNO};
    bool dialogShown = false;
    on[IDD_CONNECT] = [&](Dialog& d) {
        dialogShown = true;
        d.Click(IDCANCEL);
    };
    RunApp();
    EXPECT_EQ(BoxesCaptioned("Первый запуск").size(), 1u);
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(std::filesystem::exists(Database()));
    EXPECT_FALSE(FileExists(LocalIni()));
    EXPECT_EQ(GetPrivateProfileString("Veskarin", "Driver", "", OdbcSandbox::Get().userIni()), "");
}

TEST_F(FirstStart, AnySettingsMeanNoQuestion) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* localIni;   // content, or nullptr
        const char* systemIni;  // content, or nullptr
        // clang-format off
    } cases[] = {
        {"an odbc= argument", {"odbc=ABC"}, nullptr, nullptr},
        {"ODBC= in capitals", {"ODBC=ABC", "user=u"}, nullptr, nullptr},
        {"Veskarin.ini naming a source", {}, "[DATABASE]\r\nODBC=Local\r\n", nullptr},
        {"KVQ.ini naming a source", {}, nullptr, "[DATABASE]\r\nODBC=abd\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(LocalIni());
        std::filesystem::remove(SystemIni());
        if (c.localIni) WriteFile(LocalIni(), c.localIni);
        if (c.systemIni) WriteFile(SystemIni(), c.systemIni);
        std::vector<std::string> args{"veskarin"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_FALSE(NoConnectionSettings(args, LocalIni(), SystemIni()));
    }
    // Files that name no source count as none.
    std::filesystem::remove(SystemIni());
    WriteFile(LocalIni(), "[DATABASE]\r\nODBC=\r\nUSER=u\r\n");
    EXPECT_TRUE(NoConnectionSettings({"veskarin", "user=u", "STA"}, LocalIni(), SystemIni()));
}

TEST_F(FirstStart, TheProgramsOwnDatabaseFoundAgainIsOfferedAsItIsAndNothingIsStoredOverIt) {
    struct {
        const char* name;
        bool removeDataSource;  // only the database file is left
        bool emptied;           // the database holds no rows
        // clang-format off
    } cases[] = {
        {"the data source and the file, with the user's rows", false, false},
        {"the file alone, with the user's rows", true, false},
        {"the data source and an empty database", false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Database());
        std::filesystem::remove(LocalIni());
        RemoveUserDataSource(kEmbeddedDsn);
        script.boxes.answers = {IDYES, IDYES};
        RunApp();
        ASSERT_TRUE(state.connected);
        // The user re-dates a row (or empties the database), and the settings file goes: a
        // start in another folder finds none.
        Execute(c.emptied ? "DELETE FROM CALIBRATION"
                          : "UPDATE CALIBRATION SET STARTDATE={ts '2022-03-04 05:06:07'} WHERE "
                            "STA='VSK' AND CHAN='BHE'");
        const std::vector<std::string> before = Rows();
        std::filesystem::remove(LocalIni());
        if (c.removeDataSource) RemoveUserDataSource(kEmbeddedDsn);

        script.boxes.boxes.clear();
        script.boxes.answers = {IDYES, IDNO};
        RunApp();
        const std::vector<RecordedBox> asked = BoxesCaptioned("Первый запуск");
        ASSERT_FALSE(asked.empty());
        EXPECT_NE(asked[0].text.find("уже есть"), std::string::npos) << asked[0].text;
        EXPECT_NE(asked[0].text.find(Database()), std::string::npos) << asked[0].text;
        EXPECT_EQ(asked[0].buttons(), MB_YESNO);
        for (const RecordedBox& b : script.boxes.boxes)
            EXPECT_EQ(b.text.find("создана"), std::string::npos) << b.text;
        if (c.emptied) {
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_TRUE(asked[1].text.starts_with("База данных подключена.")) << asked[1].text;
        } else {
            EXPECT_EQ(asked.size(), 1u) << "no samples offered over the user's rows";
        }
        EXPECT_EQ(Rows(), before);
        EXPECT_TRUE(state.connected);
        EXPECT_EQ(state.title, "Veskarin (v2014.03.03) DSN: Veskarin, User: ");
        EXPECT_EQ(GetPrivateProfileString("DATABASE", "ODBC", "", LocalIni()), "Veskarin");
        EXPECT_EQ(GetPrivateProfileString("Veskarin", "Database", "", OdbcSandbox::Get().userIni()),
                  Database());
    }
}

TEST_F(FirstStart, TheSamplesAreNeverStoredOverRowsOfTheirChannels) {
    script.boxes.answers = {IDYES, IDNO};
    RunApp();
    ASSERT_TRUE(state.connected);
    // The user's own row of XX VSK 00 BHE, of another time than the sample's.
    Execute("INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,SAC) VALUES "
            "('XX','00','VSK','BHE',{ts '2022-03-04 05:06:07'},'ZEROS 0')");
    std::vector<std::string> kept;
    EXPECT_TRUE(StoreSamples(kEmbeddedDsn, SamplesDirectory(), &kept).empty());
    EXPECT_EQ(kept, (std::vector<std::string>{"sac/VSK_BHE.pz: XX VSK 00 BHE"}));
    std::vector<std::string> bhe;
    for (const std::string& row : Rows())
        if (row.starts_with("XX VSK 00 BHE")) bhe.push_back(row);
    EXPECT_EQ(bhe, (std::vector<std::string>{"XX VSK 00 BHE 2022.03.04 05:06:07 / -"}));
    // VSK BHZ and TMK SHZ two rows each (their tables fill the later one), TMK SHN and SHE one.
    EXPECT_EQ(Rows().size(), 7u) << "every other sample went in";
}

}  // namespace
}  // namespace veskarin::test
