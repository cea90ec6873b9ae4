// The main window: where its start-up settings come from, its title, unit lists, positional
// argument, initial states, closing rules and amplitude-frequency windows.

#include "app/amp_freq_dlg.h"
#include "app/connect_dlg.h"
#include "db/statement.h"
#include "settings/profile_file.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

constexpr const char* kVersionTitle = "Veskarin (v2014.03.03) DSN: ";

void WriteSettings(const std::string& path, const std::string& dsn, const std::string& user = "u",
                   const std::string& password = "p") {
    WriteFile(path, "[DATABASE]\r\nODBC=" + dsn + "\r\nUSER=" + user + "\r\nPASSWORD=" + password +
                        "\r\n");
}

struct SourceCase {
    const char* name;
    std::vector<std::string> args;
    const char* localDsn;   // nullptr: no Veskarin.ini
    const char* systemDsn;  // nullptr: no KVQ.ini
    const char*
        dialogPick;  // entry chosen in the connection dialog; nullptr: the dialog is cancelled
    // Expected:
    bool dialogShown;
    const char* connectedDsn;  // nullptr: no connection
    int source;
    const char* failureCaption;  // the caption of a connection error shown, if any
};

class StartupSources : public AppTest {};

TEST_F(StartupSources, FollowTheOrderCommandLineLocalFileSystemFileDialog) {
    // clang-format off
    const SourceCase cases[] = {
        {"four arguments connect directly, whatever the files say",
         {"odbc=ABC", "user=u", "password=p", "STA"}, "Local", "abd", nullptr,
         false, "ABC", SRC_ARGS_OR_DIALOG, nullptr},
        {"ODBC=, USER=, PASSWORD= in capitals are the same settings",
         {"ODBC=ABC", "USER=u", "PASSWORD=p", "STA"}, nullptr, nullptr, nullptr,
         false, "ABC", SRC_ARGS_OR_DIALOG, nullptr},
        {"three arguments are not enough: the local file replaces them",
         {"odbc=ABC", "user=u", "password=p"}, "Local", nullptr, nullptr,
         false, "Local", SRC_LOCAL_FILE, nullptr},
        {"three arguments and no file: the dialog, with empty fields",
         {"odbc=ABC", "user=u", "password=p"}, nullptr, nullptr, "ab (User DSN)",
         true, "ab", SRC_ARGS_OR_DIALOG, nullptr},
        {"a local file with an empty ODBC lets the system file be tried",
         {}, "", "abd", nullptr, false, "abd", SRC_SYSTEM_FILE, nullptr},
        {"a failed local file goes straight to the dialog",
         {}, "Bad", "abd", "Local (User DSN)", true, "Local", SRC_ARGS_OR_DIALOG,
         "Ошибка при подключении к базе данных (файл Veskarin.ini)"},
        {"a failed system file goes to the dialog",
         {}, nullptr, "Bad", "ABC (System DSN)", true, "ABC", SRC_ARGS_OR_DIALOG,
         "Ошибка при подключении к базе данных (файл KVQ.ini)"},
        {"a failed command line goes straight to the dialog",
         {"odbc=Bad", "user=u", "password=p", "X"}, "Local", nullptr, "abd (System DSN)",
         true, "abd", SRC_ARGS_OR_DIALOG, "Ошибка при подключении к базе данных (файл Veskarin.ini)"},
        {"the dialog cancelled leaves no connection", {}, nullptr, nullptr, nullptr,
         true, nullptr, SRC_ARGS_OR_DIALOG, nullptr},
    };
    // clang-format on
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        OdbcSandbox::Get().ResetDatabases();
        std::filesystem::remove(LocalIni());
        std::filesystem::remove(SystemIni());
        if (c.localDsn) WriteSettings(LocalIni(), c.localDsn);
        if (c.systemDsn) WriteSettings(SystemIni(), c.systemDsn);
        g_nSettingsSource = SRC_ARGS_OR_DIALOG;
        script.boxes.boxes.clear();
        bool dialogShown = false;
        std::string dialogUser = "?", dialogPassword = "?";
        on[IDD_CONNECT] = [&](Dialog& d) {
            dialogShown = true;
            dialogUser = d.GetDlgItemText(IDC_CONNECT_USER);
            dialogPassword = d.GetDlgItemText(IDC_CONNECT_PASSWORD);
            if (!c.dialogPick) {
                d.PressEscape();
                return;
            }
            ComboBox list = d.Combo(IDC_CONNECT_SOURCE);
            d.ChooseItem(IDC_CONNECT_SOURCE, list.FindStringExact(-1, c.dialogPick));
            d.Click(IDOK);
        };
        RunMain(c.args, [&](CCalibrationDlg&) {});
        ASSERT_TRUE(opened);
        EXPECT_EQ(dialogShown, c.dialogShown);
        if (c.dialogShown) {
            EXPECT_EQ(dialogUser, "");  // always opened with empty fields
            EXPECT_EQ(dialogPassword, "");
        }
        EXPECT_EQ(g_nSettingsSource, c.source);
        if (c.connectedDsn) {
            EXPECT_TRUE(state.connected);
            EXPECT_EQ(dsn, c.connectedDsn);
            EXPECT_EQ(g_szStartDSN, std::string(c.connectedDsn));
            EXPECT_EQ(
                state.title.rfind(std::string(kVersionTitle) + c.connectedDsn + ", User: ", 0), 0u)
                << state.title;
        } else {
            EXPECT_FALSE(state.connected);
            EXPECT_EQ(state.title, "Veskarin");
        }
        const auto failures =
            c.failureCaption ? BoxesCaptioned(c.failureCaption) : std::vector<RecordedBox>{};
        if (c.failureCaption) {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].text.rfind(
                          "При попытке подключения к базе данных произошла ошибка:\r\n", 0),
                      0u);
            EXPECT_EQ(failures[0].icon(), MB_ICONEXCLAMATION);
        }
        for (const RecordedBox& b : script.boxes.boxes) {
            if (b.caption.find("Ошибка при подключении") != std::string::npos) {
                EXPECT_TRUE(c.failureCaption && b.caption == c.failureCaption) << b.caption;
            }
        }
    }
}

TEST_F(StartupSources, TheTitleNamesSourceAndUserButNeverThePassword) {
    RunMain({"odbc=ABC", "user=operator", "password=s3cret", "STA"});
    EXPECT_EQ(state.title, "Veskarin (v2014.03.03) DSN: ABC, User: operator");
    for (const RecordedBox& b : script.boxes.boxes) {
        EXPECT_EQ(b.text.find("s3cret"), std::string::npos);
        EXPECT_EQ(b.caption.find("s3cret"), std::string::npos);
    }
}

TEST_F(StartupSources, ValuesLongerThan63CharactersAreCut) {
    const std::string longUser(80, 'u');
    RunMain({"odbc=ABC", "user=" + longUser, "password=p", "STA"});
    EXPECT_EQ(user, std::string(63, 'u'));
    EXPECT_EQ(state.title, "Veskarin (v2014.03.03) DSN: ABC, User: " + std::string(63, 'u'));
}

TEST_F(StartupSources, TheDialogCancelledLeavesTheTemplateState) {
    on[IDD_CONNECT] = [](Dialog& d) { d.Click(IDCANCEL); };
    RunMain({});
    EXPECT_EQ(state.title, "Veskarin");
    EXPECT_TRUE(state.sensUnits.empty());
    EXPECT_TRUE(state.freqUnits.empty());
    EXPECT_FALSE(state.viewSac || state.viewFap || state.networkFirst || state.stationFirst);
    EXPECT_TRUE(state.storeEnabled);
    EXPECT_EQ(state.fileFreq, "");
    EXPECT_FALSE(state.connected);
}

TEST_F(StartupSources, AConnectionFillsTheUnitListsAndSetsTheInitialStates) {
    RunMain({"odbc=ABC", "user=u", "password=p", "STA"});
    EXPECT_EQ(state.sensUnits,
              (std::vector<std::string>{"nm/counts", "nm/counts*sec", "nm/counts*sec**2"}));
    EXPECT_EQ(state.sensSelected, "nm/counts*sec");
    EXPECT_EQ(state.freqUnits, (std::vector<std::string>{"Hz", "rad/sec"}));
    EXPECT_EQ(state.freqSelected, "Hz");
    EXPECT_TRUE(state.stationFirst);
    EXPECT_FALSE(state.networkFirst);
    EXPECT_TRUE(state.viewSac);
    EXPECT_FALSE(state.viewFap);
    EXPECT_FALSE(state.storeEnabled);
    EXPECT_EQ(state.fileFreq, "1.0");
    // The empty database: four questions, four tables made.
    int questions = 0;
    for (const RecordedBox& b : script.boxes.boxes) questions += b.icon() == MB_ICONQUESTION;
    EXPECT_EQ(questions, 4);
}

TEST_F(StartupSources, AFailingUnitTableIsReportedAndEndsTheStartUp) {
    struct {
        const char* table;
        const char* create;
        // clang-format off
    } cases[] = {
        {"ID_SENS", "CREATE TABLE ID_SENS(ID_SENS INT NOT NULL, SENS_UNITS VARCHAR(50))"},
        {"ID_FREQ", "CREATE TABLE ID_FREQ(ID_FREQ INT NOT NULL)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        OdbcSandbox::Get().ResetDatabases();
        script.boxes.boxes.clear();
        {
            RecordingMessageBoxes quiet;
            DbConnection admin;
            admin.SetSettings("ABC", "", "");
            ASSERT_TRUE(admin.Connect());
            ASSERT_TRUE(ExecuteOnce(admin, c.create));
        }
        RunMain({"odbc=ABC", "user=u", "password=p", "STA:BHZ"});
        const auto boxes = BoxesCaptioned(std::string("Чтение таблицы ") + c.table);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.rfind(std::string("При попытке получения данных из таблицы ") +
                                          c.table + " произошла ошибка:\r\n",
                                      0),
                  0u);
        EXPECT_GT(boxes[0].text.size(), 60u);  // the driver's own words follow
        EXPECT_EQ(boxes[0].icon(), MB_ICONERROR);
        // Nothing after it ran: no positional argument, no initial states.
        EXPECT_FALSE(restore);
        EXPECT_EQ(state.fileFreq, "");
        EXPECT_FALSE(state.stationFirst);
        EXPECT_TRUE(state.connected);
    }
}

TEST_F(StartupSources, ADeclinedRequiredTableClosesTheConnectionAndTheWindowStillOpens) {
    script.boxes.fallback = [](const RecordedBox& b) {
        return b.text.find("ID_SENS") != std::string::npos ? IDNO : IDYES;
    };
    RunMain({"odbc=ABC", "user=u", "password=p", "STA"});
    ASSERT_TRUE(opened);
    EXPECT_FALSE(state.connected);
    EXPECT_TRUE(state.sensUnits.empty());
    EXPECT_TRUE(state.freqUnits.empty());
    EXPECT_EQ(state.title, "Veskarin (v2014.03.03) DSN: ABC, User: u");
    EXPECT_TRUE(state.stationFirst);
}

TEST_F(StartupSources, ThePositionalArgumentSetsStationChannelLocation) {
    struct {
        std::vector<std::string> args;
        const char *station, *channel, *location;
        // clang-format off
    } cases[] = {
        {{"STA:BHZ:00"}, "STA", "BHZ", "00"},
        {{"STA::00"}, "STA", "00", ""},
        {{"A:B:C", "D"}, "D", "B", "C"},  // the last wins field by field
        {{"::X:::Y:Z:W"}, "X", "Y", "Z"},
    };
    // clang-format on
    on[IDD_CONNECT] = [](Dialog& d) { d.Click(IDOK); };  // the second entry, "abd"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        restore = false;
        RunMain(c.args);
        EXPECT_TRUE(state.connected);
        EXPECT_TRUE(restore);
        EXPECT_EQ(station, c.station);
        EXPECT_EQ(channel, c.channel);
        EXPECT_EQ(location, c.location);
        EXPECT_EQ(argStation, c.station);
        EXPECT_EQ(argChannel, c.channel);
        EXPECT_EQ(argLocation, c.location);
    }
}

class Closing : public AppTest {};

TEST_F(Closing, EscClosesOnlyAfterASystemCommand) {
    on[IDD_CONNECT] = [](Dialog& d) { d.Click(IDCANCEL); };
    bool openAfterEsc = false, openAfterEnter = false;
    const int result = RunMain({}, [&](CCalibrationDlg& d) {
        d.PressEscape();
        openAfterEsc = d.IsWindow();
        d.PressEnter();  // OK does nothing
        openAfterEnter = d.IsWindow();
        d.SysCommand(SC_MOVE);  // moved by its title bar
        d.PressEscape();
    });
    EXPECT_TRUE(openAfterEsc);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, -1);  // destroyed by the Esc
}

TEST_F(Closing, TheCloseBoxClosesAtOnce) {
    on[IDD_CONNECT] = [](Dialog& d) { d.Click(IDCANCEL); };
    bool open = true;
    RunMain({}, [&](CCalibrationDlg& d) {
        d.SysCommand(SC_CLOSE);
        open = d.IsWindow();
    });
    EXPECT_FALSE(open);
}

TEST_F(Closing, TheLastAmplitudeFrequencyWindowIsDestroyedWithTheMainWindow) {
    on[IDD_CONNECT] = [](Dialog& d) { d.Click(IDCANCEL); };
    CAmpFreqDlg* first = nullptr;
    CAmpFreqDlg* second = nullptr;
    std::vector<CAmpFreqDlg*> left;
    bool firstOpen = false;
    {
        std::vector<std::string> args{"veskarin"};
        CCalibrationDlg dlg(args);
        on[IDD_CALIBRATION] = [&](Dialog& d) {
            auto& main = static_cast<CCalibrationDlg&>(d);
            main.Click(ID_AMP_FREQ);
            first = main.m_pAmpFreqDlg;
            main.Click(ID_AMP_FREQ);
            second = main.m_pAmpFreqDlg;
            ASSERT_NE(first, second);
            EXPECT_TRUE(first->IsWindow());
            EXPECT_TRUE(second->IsWindow());
            EXPECT_EQ(second->m_mainWindow, &main);
            EXPECT_EQ(second->GetWindowText(), "Амплитудно-частотная характеристика");
            main.Click(ID_EXIT);
        };
        dlg.DoModal();
        EXPECT_EQ(dlg.m_pAmpFreqDlg, nullptr);
        left = dlg.AmpFreqWindows();
        firstOpen = first->IsWindow();
    }
    EXPECT_EQ(left, std::vector<CAmpFreqDlg*>{first});  // the second is gone
    EXPECT_TRUE(firstOpen);
}

TEST_F(Closing, OnDestroyClosesTheConnectionBeforeTheSaveOffer) {
    WriteSettings(SystemIni(), "abd");
    bool connectedAtOffer = true;
    CCalibrationDlg* mainWindow = nullptr;
    on[IDD_CONNECT] = [](Dialog& d) {
        d.ChooseItem(IDC_CONNECT_SOURCE,
                     d.Combo(IDC_CONNECT_SOURCE).FindStringExact(-1, "Local (User DSN)"));
        d.Click(IDOK);
    };
    on[IDD_SAVE_SETTINGS] = [&](Dialog& d) {
        connectedAtOffer = mainWindow->m_db.IsOpen();
        d.Click(IDCANCEL);
    };
    RunMain({}, [&](CCalibrationDlg& d) {
        mainWindow = &d;
        d.Click(ID_RECONNECT);
    });
    EXPECT_FALSE(connectedAtOffer);
    EXPECT_NE(std::find(script.modalsOpened.begin(), script.modalsOpened.end(), IDD_SAVE_SETTINGS),
              script.modalsOpened.end());
}

TEST_F(Closing, ReconnectionRetitlesAndKeepsTheStartDataSource) {
    WriteSettings(SystemIni(), "abd");
    std::string titleAfter;
    bool connectedAfter = false;
    on[IDD_CONNECT] = [](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_CONNECT_SOURCE),
                  "abd (System DSN)");  // pre-filled with the current one
        d.ChooseItem(IDC_CONNECT_SOURCE,
                     d.Combo(IDC_CONNECT_SOURCE).FindStringExact(-1, "ABC (System DSN)"));
        d.SetDlgItemText(IDC_CONNECT_USER, "op");
        d.Click(IDOK);
    };
    on[IDD_SAVE_SETTINGS] = [](Dialog& d) { d.Click(IDCANCEL); };
    RunMain({}, [&](CCalibrationDlg& d) {
        d.Click(ID_RECONNECT);
        titleAfter = d.GetWindowText();
        connectedAfter = d.m_db.IsOpen();
    });
    EXPECT_EQ(titleAfter, "Veskarin (v2014.03.03)   Источник данных: ABC, Пользователь: op");
    EXPECT_TRUE(connectedAfter);
    EXPECT_EQ(dsn, "ABC");
    EXPECT_EQ(std::string(g_szStartDSN), "abd");
    EXPECT_EQ(g_nSettingsSource, SRC_SYSTEM_FILE);
}

}  // namespace
}  // namespace veskarin::test
