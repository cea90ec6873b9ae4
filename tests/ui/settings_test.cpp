// The settings files and the save-settings offer at exit.

#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/settings.h"
#include "settings/data_protection.h"
#include "settings/profile_file.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/real_input.h"

namespace veskarin::test {
namespace {

void WriteSettings(const std::string& path, const std::string& dsn, const std::string& user,
                   const std::string& password) {
    WriteFile(path, "; kept by hand\r\n[OTHER]\r\nODBC=other\r\n\r\n[DATABASE]\r\nODBC=" + dsn +
                        "\r\nUSER=" + user + "\r\nPASSWORD=" + password + "\r\nEXTRA=1\r\n");
}

std::string Value(const std::string& path, const char* key) {
    return GetPrivateProfileString("DATABASE", key, "<missing>", path);
}

class SaveSettings : public AppTest {
protected:
    struct Offer {
        bool shown = false;
        bool localChecked = false, systemChecked = false, systemEnabled = false;
    };

    // Starts the main window with `args`, reconnects to `reconnectTo` (an entry of the
    // connection dialog's list) as `newUser`/`newPassword` unless it is null, and exits; the
    // save offer, if it shows, is answered by choosing `target` (IDC_SAVE_LOCAL or IDC_SAVE_SYSTEM) and saving.
    Offer Run(std::vector<std::string> args, const char* reconnectTo, int target = IDC_SAVE_LOCAL,
              const char* startPick = "ABC (System DSN)") {
        Offer offer;
        bool reconnecting = false;
        on[IDD_CONNECT] = [&](Dialog& d) {
            const char* pick = reconnecting ? reconnectTo : startPick;
            d.ChooseItem(IDC_CONNECT_SOURCE, d.Combo(IDC_CONNECT_SOURCE).FindStringExact(-1, pick));
            if (reconnecting) {
                d.SetDlgItemText(IDC_CONNECT_USER, "newuser");
                d.SetDlgItemText(IDC_CONNECT_PASSWORD, "newpass");
            }
            d.Click(IDOK);
        };
        on[IDD_SAVE_SETTINGS] = [&](Dialog& d) {
            offer.shown = true;
            offer.localChecked = d.IsDlgButtonChecked(IDC_SAVE_LOCAL);
            offer.systemChecked = d.IsDlgButtonChecked(IDC_SAVE_SYSTEM);
            offer.systemEnabled = d.IsItemEnabled(IDC_SAVE_SYSTEM);
            d.Click(target);
            d.Click(IDOK);
        };
        RunMain(std::move(args), [&](CCalibrationDlg& main) {
            if (!reconnectTo) return;
            reconnecting = true;
            main.Click(ID_RECONNECT);
        });
        return offer;
    }
};

TEST_F(SaveSettings, AfterAStartFromKvqIniTheNewSourceGoesIntoVeskarinIniProtected) {
    WriteSettings(SystemIni(), "abd", "u", "p");
    const std::string systemBefore = ReadFile(SystemIni());
    const Offer offer = Run({}, "Local (User DSN)");
    ASSERT_TRUE(offer.shown);
    EXPECT_TRUE(offer.localChecked);
    EXPECT_FALSE(offer.systemChecked);
    EXPECT_TRUE(offer.systemEnabled);
    EXPECT_EQ(Value(LocalIni(), "ODBC"), "Local");
    EXPECT_EQ(Value(LocalIni(), "USER"), "newuser");
    const std::string stored = Value(LocalIni(), "PASSWORD");
    EXPECT_TRUE(IsProtectedText(stored)) << stored;
    EXPECT_EQ(ReadFile(LocalIni()).find("newpass"), std::string::npos);
    std::string plain;
    ASSERT_TRUE(UnprotectText(stored, plain));
    EXPECT_EQ(plain, "newpass");
    EXPECT_EQ(ReadFile(SystemIni()), systemBefore);
}

TEST_F(SaveSettings, AfterAStartFromVeskarinIniOnlyThatFileCanBeChosen) {
    WriteSettings(LocalIni(), "ABC", "u", "p");
    const Offer offer = Run({}, "Local (User DSN)");
    ASSERT_TRUE(offer.shown);
    EXPECT_TRUE(offer.localChecked);
    EXPECT_FALSE(offer.systemEnabled);
    EXPECT_EQ(Value(LocalIni(), "ODBC"), "Local");
    // Every other line of the file is kept.
    const std::string content = ReadFile(LocalIni());
    EXPECT_EQ(content.rfind(
                  "; kept by hand\r\n[OTHER]\r\nODBC=other\r\n\r\n[DATABASE]\r\nODBC=Local\r\n", 0),
              0u);
    EXPECT_NE(content.find("\r\nEXTRA=1\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(SystemIni()));
}

TEST_F(SaveSettings, InTheSystemFileThePasswordIsPlainAsTheKvqSystemReadsIt) {
    WriteSettings(SystemIni(), "abd", "u", "p");
    const Offer offer = Run({}, "Local (User DSN)", IDC_SAVE_SYSTEM);
    ASSERT_TRUE(offer.shown);
    EXPECT_EQ(Value(SystemIni(), "ODBC"), "Local");
    EXPECT_EQ(Value(SystemIni(), "USER"), "newuser");
    EXPECT_EQ(Value(SystemIni(), "PASSWORD"), "newpass");
    EXPECT_EQ(Value(SystemIni(), "EXTRA"), "1");
    EXPECT_FALSE(std::filesystem::exists(LocalIni()));
}

TEST_F(SaveSettings, NeverOfferedWhenNothingChangedOrTheStartWasFromTheCommandLine) {
    struct {
        const char* name;
        const char* localDsn;
        const char* systemDsn;
        std::vector<std::string> args;
        const char* reconnectTo;
        int source;
        // clang-format off
    } cases[] = {
        {"the same source in another letter case", nullptr, "ABD", {}, "abd (System DSN)",
         SRC_SYSTEM_FILE},
        {"no reconnection", "ABC", nullptr, {}, nullptr, SRC_LOCAL_FILE},
        {"start from the command line", "Local", nullptr, {"odbc=ABC", "user=u", "password=p", "S"},
         "Local (User DSN)", SRC_ARGS_OR_DIALOG},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(LocalIni());
        std::filesystem::remove(SystemIni());
        if (c.localDsn) WriteSettings(LocalIni(), c.localDsn, "u", "p");
        if (c.systemDsn) WriteSettings(SystemIni(), c.systemDsn, "u", "p");
        const std::string localBefore = c.localDsn ? ReadFile(LocalIni()) : "";
        const Offer offer = Run(c.args, c.reconnectTo);
        EXPECT_FALSE(offer.shown);
        EXPECT_EQ(g_nSettingsSource, c.source);
        EXPECT_EQ(c.localDsn ? ReadFile(LocalIni()) : "", localBefore);
        if (!c.localDsn) EXPECT_FALSE(std::filesystem::exists(LocalIni()));
    }
}

TEST_F(SaveSettings, APlainPasswordOfAnOlderFileIsAcceptedAndSavedProtected) {
    WriteSettings(LocalIni(), "ABC", "u", "plainpw");
    std::string passwordAtStart;
    on[IDD_CONNECT] = [](Dialog& d) {
        d.ChooseItem(IDC_CONNECT_SOURCE,
                     d.Combo(IDC_CONNECT_SOURCE).FindStringExact(-1, "Local (User DSN)"));
        d.Click(IDOK);  // the password edit keeps what the window had
    };
    on[IDD_SAVE_SETTINGS] = [](Dialog& d) { d.Click(IDOK); };
    RunMain({}, [&](CCalibrationDlg& main) {
        passwordAtStart = main.m_szPassword;
        main.Click(ID_RECONNECT);
    });
    EXPECT_EQ(passwordAtStart, "plainpw");
    const std::string stored = Value(LocalIni(), "PASSWORD");
    ASSERT_TRUE(IsProtectedText(stored));
    std::string plain;
    ASSERT_TRUE(UnprotectText(stored, plain));
    EXPECT_EQ(plain, "plainpw");
}

TEST_F(SaveSettings, AProtectedPasswordThatCannotBeReadIsReportedNeverShown) {
    // Protected with a key that is then lost.
    const std::string sealed = ProtectText("lostsecret");
    std::filesystem::remove(DataProtectionKeyPath());
    WriteSettings(LocalIni(), "ABC", "u", sealed);
    std::string passwordAtStart = "?";
    RunMain({}, [&](CCalibrationDlg& main) { passwordAtStart = main.m_szPassword; });
    EXPECT_EQ(passwordAtStart, "");
    EXPECT_TRUE(state.connected);  // SQLite asks no password
    const auto boxes = BoxesCaptioned("Чтение файла Veskarin.ini");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, UnreadablePasswordText());
    for (const RecordedBox& b : script.boxes.boxes) {
        EXPECT_EQ(b.text.find(sealed), std::string::npos);
        EXPECT_EQ(b.text.find("lostsecret"), std::string::npos);
    }
}

TEST_F(SaveSettings, AKeyFileOpenToOthersIsRefusedWithAMessageAndNeverReplaced) {
    const std::string sealed = ProtectText("secret");
    ASSERT_TRUE(IsProtectedText(sealed));
    const std::string key = ReadFile(DataProtectionKeyPath());
    std::filesystem::permissions(DataProtectionKeyPath(), std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    EXPECT_FALSE(KeyFileRefusal().empty());
    EXPECT_EQ(ProtectText("other"), "");
    std::string plain;
    EXPECT_FALSE(UnprotectText(sealed, plain));
    EXPECT_EQ(ReadFile(DataProtectionKeyPath()), key) << "the key is kept for its owner to repair";

    WriteSettings(LocalIni(), "ABC", "u", sealed);
    std::string passwordAtStart = "?";
    RunMain({}, [&](CCalibrationDlg& main) { passwordAtStart = main.m_szPassword; });
    EXPECT_EQ(passwordAtStart, "");
    const auto boxes = BoxesCaptioned("Чтение файла Veskarin.ini");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, KeyFileRefusal());
    EXPECT_NE(boxes[0].text.find("chmod 600"), std::string::npos);

    // Repaired, the same key reads the password again.
    std::filesystem::permissions(DataProtectionKeyPath(), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
    EXPECT_TRUE(KeyFileRefusal().empty());
    EXPECT_TRUE(UnprotectText(sealed, plain));
    EXPECT_EQ(plain, "secret");
}

TEST_F(SaveSettings, APasswordThatCannotBeProtectedIsReportedAndTheOldFileKept) {
    // The configuration folder is read-only (a read-only disk: root ignores permissions), so
    // no key file can be made.
    ASSERT_EQ(::mount("tmpfs", keys.path().c_str(), "tmpfs", MS_RDONLY, "size=16k"), 0);
    WriteSettings(SystemIni(), "abd", "u", "p");
    WriteFile(LocalIni(), "[OTHER]\r\nKEPT=1\r\n");
    const std::string localBefore = ReadFile(LocalIni());
    const Offer offer = Run({}, "Local (User DSN)");
    ::umount(keys.path().c_str());
    ASSERT_TRUE(offer.shown);
    const auto said = BoxesCaptioned("Сохранение настроек");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].text.starts_with("Пароль не удалось защитить")) << said[0].text;
    EXPECT_EQ(ReadFile(LocalIni()), localBefore);
}

TEST_F(SaveSettings, NewSettingsFilesAreReadableByTheirOwnerAlone) {
    const mode_t mask = ::umask(022);
    for (bool local : {true, false}) {
        const std::string path = local ? LocalIni() : SystemIni();
        ASSERT_TRUE(WriteConnectionSettings(path, local, "ABC", "u", "secret"));
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << path;
    }
    ::umask(mask);
}

TEST_F(SaveSettings, TheLocalFileGoesIntoTheFolderTheProgramStartedIn) {
    WriteSettings(SystemIni(), "abd", "u", "p");
    TempDir elsewhere;
    WriteFile(elsewhere / "a.txt", "1.0 200 0\n");
    on[IDD_CONNECT] = [](Dialog& d) {
        d.ChooseItem(IDC_CONNECT_SOURCE,
                     d.Combo(IDC_CONNECT_SOURCE).FindStringExact(-1, "Local (User DSN)"));
        d.Click(IDOK);
    };
    // The file dialog of the load command makes the file's folder current.
    script.chooseFile = [&](const FileDialogRequest&) -> std::optional<std::string> {
        return elsewhere / "a.txt";
    };
    on[IDD_SAVE_SETTINGS] = [](Dialog& d) { Key(d, Qt::Key_Return); };  // "Сохранять"
    RunMain({}, [&](CCalibrationDlg& main) {
        main.Click(ID_RECONNECT);
        ClickControl(main, IDC_LOAD_FROM_FILE);
        EXPECT_EQ(std::filesystem::path(CurrentDirectory()),
                  std::filesystem::canonical(elsewhere.path()));
    });
    EXPECT_EQ(Value(LocalIni(), "ODBC"), "Local");
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "Veskarin.ini"));
}

TEST_F(SaveSettings, SettingsTypedAtStartAreOfferedForVeskarinIniAndServeTheNextStart) {
    const Offer offer = Run({}, nullptr, IDC_SAVE_LOCAL, "Local (User DSN)");
    ASSERT_TRUE(offer.shown);
    EXPECT_TRUE(offer.localChecked);
    EXPECT_FALSE(offer.systemEnabled) << "the file shared with the KVQ system is not offered";
    EXPECT_EQ(Value(LocalIni(), "ODBC"), "Local");
    EXPECT_FALSE(std::filesystem::exists(SystemIni()));

    // The next start connects from the file and asks nothing.
    script.modalsOpened.clear();
    on.erase(IDD_SAVE_SETTINGS);
    RunMain({});
    EXPECT_TRUE(state.connected);
    EXPECT_EQ(g_nSettingsSource, SRC_LOCAL_FILE);
    EXPECT_EQ(std::count(script.modalsOpened.begin(), script.modalsOpened.end(), IDD_CONNECT), 0);
}

// A folder made read-only in place (a bind mount of itself: root ignores permissions) and
// entered again, as a desktop start in "/" finds it; writable again when this goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& dir) : m_dir(dir) {
        m_ok = ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
                   0;
        m_cwd = CurrentDirectory();
        SetCurrentDirectory(m_cwd);  // into the mount, if it is the current folder
    }
    ~ReadOnlyFolder() {
        SetCurrentDirectory("/");
        ::umount2(m_dir.c_str(), MNT_DETACH);
        SetCurrentDirectory(m_cwd);
    }
    bool ok() const { return m_ok; }

private:
    std::filesystem::path m_dir;
    std::string m_cwd;
    bool m_ok = false;
};

class UserSettings : public SaveSettings {
protected:
    std::string UserIni() const { return keys / "veskarin/Veskarin.ini"; }
};

TEST_F(UserSettings, AStartInAFolderWithoutASettingsFileReadsTheUsersOwnAndTheFolderComesFirst) {
    struct {
        const char* name;
        const char* folderDsn;  // the working folder's Veskarin.ini, or none
        bool readOnly;
        const char* connectsTo;
        // clang-format off
    } cases[] = {
        {"a folder that cannot be written", nullptr, true, "Local"},
        {"a writable folder without a file", nullptr, false, "Local"},
        {"the working folder's file first", "ABC", false, "ABC"},
        {"the working folder's file first, read-only", "ABC", true, "ABC"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(LocalIni());
        std::filesystem::create_directories(keys / "veskarin");
        WriteSettings(UserIni(), "Local", "", "");
        if (c.folderDsn) WriteSettings(LocalIni(), c.folderDsn, "", "");
        g_nSettingsSource = SRC_ARGS_OR_DIALOG;
        on.erase(IDD_CONNECT);
        script.modalsOpened.clear();
        {
            std::optional<ReadOnlyFolder> frozen;
            if (c.readOnly) ASSERT_TRUE(frozen.emplace(work.path()).ok());
            RunMain({});
        }
        EXPECT_TRUE(state.connected);
        EXPECT_EQ(dsn, c.connectsTo);
        EXPECT_EQ(g_nSettingsSource, SRC_LOCAL_FILE);
        EXPECT_EQ(std::count(script.modalsOpened.begin(), script.modalsOpened.end(), IDD_CONNECT),
                  0);
    }
}

TEST_F(UserSettings, SettingsChosenInAFolderThatCannotBeWrittenAreKeptInTheUsersOwnFile) {
    {
        ReadOnlyFolder frozen(work.path());
        ASSERT_TRUE(frozen.ok());
        const Offer offer = Run({}, nullptr, IDC_SAVE_LOCAL, "Local (User DSN)");
        ASSERT_TRUE(offer.shown);
    }
    EXPECT_TRUE(BoxesCaptioned("Сохранение настроек").empty());
    EXPECT_FALSE(std::filesystem::exists(LocalIni()));
    EXPECT_EQ(Value(UserIni(), "ODBC"), "Local");
    EXPECT_EQ(std::filesystem::status(keys / "veskarin").permissions(),
              std::filesystem::perms::owner_all);

    // The next start in that folder takes them from there, asking nothing.
    script.modalsOpened.clear();
    on.erase(IDD_CONNECT);
    on.erase(IDD_SAVE_SETTINGS);
    ReadOnlyFolder frozen(work.path());
    RunMain({});
    EXPECT_TRUE(state.connected);
    EXPECT_EQ(dsn, "Local");
    EXPECT_EQ(std::count(script.modalsOpened.begin(), script.modalsOpened.end(), IDD_CONNECT), 0);
}

TEST_F(SaveSettings, AFileThatCannotBeWrittenIsReportedWithItsPlaceAndWhy) {
    WriteSettings(SystemIni(), "abd", "u", "p");
    const std::string before = ReadFile(SystemIni());
    Offer offer;
    {
        ReadOnlyFolder frozen(system.path());
        ASSERT_TRUE(frozen.ok());
        offer = Run({}, "Local (User DSN)", IDC_SAVE_SYSTEM);
    }
    ASSERT_TRUE(offer.shown);
    const auto said = BoxesCaptioned("Сохранение настроек");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "Не удалось записать настройки в файл " + SystemIni() +
                                ": диск доступен только для чтения.");
    EXPECT_EQ(said[0].icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(ReadFile(SystemIni()), before);
}

TEST_F(SaveSettings, NoOfferWhenTheStartDialogWasCancelledAndNothingConnected) {
    on[IDD_CONNECT] = [](Dialog& d) { d.Click(IDCANCEL); };
    bool offered = false;
    on[IDD_SAVE_SETTINGS] = [&](Dialog&) { offered = true; };
    RunMain({});
    EXPECT_FALSE(offered);
    EXPECT_FALSE(std::filesystem::exists(LocalIni()));
}

}  // namespace
}  // namespace veskarin::test
