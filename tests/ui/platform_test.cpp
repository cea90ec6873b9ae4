// The window layer: profile files, data protection, file-dialog filters, dialogs built from
// templates and the test seam.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "formats/translate.h"
#include "settings/data_protection.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "settings/profile_file.h"
#include "settings/system_dirs.h"
#include "platform/test_script.h"
#include "platform/text.h"
#include "resources/templates.h"
#include "tests/ui/ui_test_support.h"
#include "translations/translations.h"

namespace veskarin {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// ---- Profile files ----

struct WriteCase {
    // Printed with a failure through SCOPED_TRACE, so it says which rule was broken.
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    // The whole expected file, line ends included, not just the changed line.
    const char* after;
};

// Each case gets a folder of its own, writes the starting file if there is one, makes a single
// write and compares the entire content. The cases also fix the line ends: a file with bare LF
// keeps them, while a newly created one gets CR LF.
TEST(ProfileFile, WritingOneKeyKeepsTheRestOfTheFile) {
    // clang-format off
    const WriteCase cases[] = {
        {"replaces the value in place, other lines byte for byte",
         "; comment\r\n[DATABASE]\r\nODBC=old\r\nUSER=u\r\n\r\n[OTHER]\r\nODBC=x\r\n", "DATABASE",
         "ODBC", "new",
         "; comment\r\n[DATABASE]\r\nODBC=new\r\nUSER=u\r\n\r\n[OTHER]\r\nODBC=x\r\n"},
        {"section and key matched without regard to case",
         "[database]\nodbc = old\nuser=u\n", "DATABASE", "ODBC", "B",
         "[database]\nODBC=B\nuser=u\n"},
        {"a new key goes after the section's last line, before the next section",
         "[DATABASE]\r\nODBC=a\r\n\r\n[OTHER]\r\nK=v\r\n", "DATABASE", "USER", "u",
         "[DATABASE]\r\nODBC=a\r\nUSER=u\r\n\r\n[OTHER]\r\nK=v\r\n"},
        {"a new section is appended", "[OTHER]\nK=v", "DATABASE", "ODBC", "a",
         "[OTHER]\nK=v\n[DATABASE]\nODBC=a\n"},
        {"a missing file is created", nullptr, "DATABASE", "ODBC", "a",
         "[DATABASE]\r\nODBC=a\r\n"},
        {"line breaks in a value cannot add lines", "[DATABASE]\nODBC=a\n", "DATABASE", "ODBC",
         "x\r\n[EVIL]\r\nK=1", "[DATABASE]\nODBC=x[EVIL]K=1\n"},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "Veskarin.ini";
        if (c.before) WriteFile(path, c.before);
        // Fatal, since comparing the content after a refused write would say nothing about the
        // rule under test.
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path));
        EXPECT_EQ(ReadFile(path), c.after);
        // Nothing is left beside the file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

// Section and key are found without regard to case, spaces around key and value are dropped and
// enclosing quotes removed: "  Odbc =  src one  " gives "src one". An empty value is returned as
// empty; the default stands in for a missing key, section or file. The ODBC key in [OTHER] comes
// first in the file, so a search that ignored sections would return "wrong".
TEST(ProfileFile, ReadingFollowsTheProfileRules) {
    TempDir dir;
    const std::string path = dir / "KVQ.ini";
    WriteFile(path,
              "[OTHER]\r\nODBC=wrong\r\n[Database]\r\n  Odbc =  src one  \r\nUSER=\"quoted\"\r\n"
              "PASSWORD=\r\n");
    struct {
        const char* section;
        const char* key;
        const char* expected;
        // clang-format off
    } cases[] = {
        {"DATABASE", "ODBC", "src one"},
        {"database", "user", "quoted"},
        {"DATABASE", "PASSWORD", ""},
        {"DATABASE", "MISSING", "default"},
        {"NOSECTION", "ODBC", "default"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "default", path), c.expected);
    }
    EXPECT_EQ(GetPrivateProfileString("DATABASE", "ODBC", "none", dir / "missing.ini"), "none");
}

// A write that puts a new file in place of the old one would give it the mode of a fresh file,
// unless the old mode is carried over. The test sets 0640, writes once and reads the mode back.
TEST(ProfileFile, KeepsTheModeOfAnExistingFile) {
    TempDir dir;
    const std::string path = dir / "a.ini";
    WriteFile(path, "[S]\nK=1\n");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask leaves the permission bits; st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// ---- Data protection ----

class DataProtection : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned. The flag on the next line keeps an unset variable apart from an empty one.
        m_old = old ? old : "";
        m_hadOld = old != nullptr;
        // The key file's path follows this variable, so the tests create and remove a key in the
        // temporary folder instead of the user's own.
        setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
    }
    void TearDown() override {
        if (m_hadOld) {
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        } else {
            // Setting an empty string would not restore the earlier state if the variable did not
            // exist.
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    TempDir m_dir;
    std::string m_old;
    bool m_hadOld = false;
};

TEST_F(DataProtection, RoundTripWithAUserKeyOfMode0600) {
    const std::string secret = "pa=ss wörd;|";
    const std::string sealed = ProtectText(secret);
    ASSERT_TRUE(IsProtectedText(sealed));
    EXPECT_EQ(sealed.find(secret), std::string::npos);
    EXPECT_NE(ProtectText(secret), sealed);  // a fresh nonce each time

    struct stat st {};
    // No step creates the key explicitly: it must exist by now because ProtectText has run, and it
    // must be readable and writable by its owner alone.
    ASSERT_EQ(::stat(DataProtectionKeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(DataProtectionKeyPath(), (m_dir.path() / "veskarin/key").string());

    std::string plain;
    ASSERT_TRUE(UnprotectText(sealed, plain));
    EXPECT_EQ(plain, secret);
}

TEST_F(DataProtection, WhatCannotBeUnprotectedIsRefusedAndNeverGivenBack) {
    const std::string sealed = ProtectText("secret");
    std::string plain = "untouched";
    // Text without the protection mark is accepted and handed back unchanged, so a value stored in
    // the clear can still be read.
    ASSERT_TRUE(UnprotectText("plain old value", plain));
    EXPECT_EQ(plain, "plain old value");

    std::string damaged = sealed;
    // Swaps one character near the end for another that is certain to differ: 'A' becomes 'B',
    // anything else becomes 'A'.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {damaged, std::string("enc1:"), std::string("enc1:%%%")}) {
        SCOPED_TRACE(bad);
        // Filled anew for each case, so the empty result below proves that a refusal clears the
        // output and does not merely leave it alone.
        plain = "x";
        EXPECT_FALSE(UnprotectText(bad, plain));
        EXPECT_EQ(plain, "");
    }
    // Another key (the key file lost and made anew) cannot open the old value.
    std::filesystem::remove(DataProtectionKeyPath());
    // Called for its side effect: it makes the new key file, so the old value is then tried
    // against a different key and not against a missing one.
    ProtectText("new key");
    EXPECT_FALSE(UnprotectText(sealed, plain));
}

// ---- Texts ----

TEST(Text, ControlsShowUtf8OrWindows1251) {
    EXPECT_EQ(FromBytes("Сеть"), QString::fromUtf8("Сеть"));
    // These four bytes are not valid UTF-8, as 0xD1 must be followed by a continuation byte and
    // 0xE5 is none, so they are read as Windows-1251. The next check shows that the way back gives
    // UTF-8, not the original bytes.
    EXPECT_EQ(FromBytes("\xD1\xE5\xF2\xFC"), QString::fromUtf8("Сеть"));  // cp1251
    EXPECT_EQ(ToBytes(FromBytes("\xD1\xE5\xF2\xFC")), "Сеть");
    // CR LF, a lone CR and a lone LF each count as one break, and all three come back as CR LF.
    EXPECT_EQ(FromControlLines(ToControlLines("a\r\nb\rc\nd")), "a\r\nb\r\nc\r\nd");
}

// ---- File dialogs ----

TEST(FileDialogs, ProgramFiltersBecomeFrameworkFilters) {
    // The string holds pairs of label and pattern, closed by "||". The pattern *.* turns into *,
    // since as a plain wildcard it would miss names without a dot, and patterns separated by
    // semicolons become separated by spaces.
    EXPECT_EQ(FileDialogFilters("All Files (*.*)|*.*|SAC (*.sac)|*.sac|FAP (*.fap)|*.fap||"),
              (QStringList{"All Files (*.*) (*)", "SAC (*.sac) (*.sac)", "FAP (*.fap) (*.fap)"}));
    EXPECT_EQ(FileDialogFilters("Text|*.txt;*.asc||"), QStringList{"Text (*.txt *.asc)"});
}

// With several patterns the first one decides, so "(*.pz *.sacpz *.sac *.txt)" gives "pz". A
// filter that matches everything gives an empty extension, and the typed name then has nothing to
// take.
TEST(FileDialogs, ASaveTakesTheExtensionOfItsFilter) {
    const struct {
        const char* filter;
        const char* extension;
        // clang-format off
    } cases[] = {
        {"FAP (*.fap) (*.fap)", "fap"},
        {"SAC PZ (*.pz *.sacpz *.sac *.txt) (*.pz *.sacpz *.sac *.txt)", "pz"},
        {"GSE2 (*.gse *.GSE *_GSE) (*.gse *.GSE *_GSE)", "gse"},
        {"All Files (*.*) (*)", ""},
        {"Все файлы (*) (*)", ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(FilterExtension(QString::fromUtf8(c.filter)), QString::fromUtf8(c.extension))
            << c.filter;
}

TEST(FileDialogs, ASaveStartsInAWritableFolder) {
    // Stands in for the real permission check, so the test depends on no folder of the machine. It
    // refuses paths that begin with /usr/share and accepts the rest.
    const auto writable = [](const std::string& dir) { return dir.find("/usr/share") != 0; };
    EXPECT_EQ(SaveDialogFolder("/home/op/work", "/home/op/out", "/home/op/Documents", writable),
              "/home/op/work");
    EXPECT_EQ(SaveDialogFolder("/usr/share/veskarin/samples/sac", "/home/op/out",
                               "/home/op/Documents", writable),
              "/home/op/out");
    EXPECT_EQ(SaveDialogFolder("/usr/share/veskarin/samples/sac", "/usr/share/x",
                               "/home/op/Documents", writable),
              "/home/op/Documents");
    EXPECT_EQ(SaveDialogFolder("/usr/share/veskarin/samples", "", "/home/op", writable),
              "/home/op");
}

// The real dialog: a name typed without an extension under "FAP (*.fap)" is saved as .fap, one
// typed with an extension keeps it.
TEST(FileDialogs, TheRealSaveDialogAddsTheFiltersExtension) {
    test::App();
    TempDir dir;
    // Remembered because a chosen file makes its folder current, and the temporary folder is
    // removed when the test ends.
    const std::string before = CurrentDirectory();
    SetCurrentDirectory(dir.path().string());
    FileDialogRequest request;
    request.save = true;
    request.filter = "FAP (*.fap)|*.fap|All Files (*.*)|*.*||";
    for (const auto& [typed, saved] :
         {std::pair{"curve", "curve.fap"}, {"curve.txt", "curve.txt"}}) {
        QString shownFolder;
        // Queued before the dialog opens, since RunFileDialog blocks; the timer fires inside the
        // dialog's own event loop. The name typed is captured through an initialiser because it is
        // a structured binding.
        QTimer::singleShot(0, [&, typed = typed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shownFolder = dialog->directory().absolutePath();
            // This is the object name Qt gives the name field of its own dialog. A native dialog
            // would have no such child, and the assertion after it would fail.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            QTest::keyClicks(name, QString::fromUtf8(typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_EQ(RunFileDialog(request), dir / saved);
        // The temporary path may lead through a symbolic link, so the expected folder is resolved
        // before comparing.
        EXPECT_EQ(shownFolder,
                  QString::fromStdString(std::filesystem::canonical(dir.path()).string()));
    }
    SetCurrentDirectory(before);
}

TEST(FileDialogs, AChosenFileMakesItsFolderCurrent) {
    test::App();
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    const std::string before = CurrentDirectory();
    Script script;
    // The script answers in place of a dialog. The file x.sac is never created; its folder must
    // exist, because the working directory moves there.
    script.chooseFile = [&](const FileDialogRequest&) { return dir / "sub/x.sac"; };
    ScriptScope scope(script);
    FileDialogRequest request;
    request.filter = "SAC (*.sac)|*.sac||";
    EXPECT_EQ(RunFileDialog(request), dir / "sub/x.sac");
    EXPECT_EQ(std::filesystem::path(CurrentDirectory()),
              std::filesystem::canonical(dir.path() / "sub"));
    ASSERT_EQ(script.fileRequests.size(), 1u);
    EXPECT_EQ(script.fileRequests[0].filter, "SAC (*.sac)|*.sac||");

    // With no function set, the request comes back empty, as after Cancel.
    script.chooseFile = nullptr;  // Cancel leaves the folder as it is
    EXPECT_FALSE(RunFileDialog(request));
    EXPECT_EQ(std::filesystem::path(CurrentDirectory()),
              std::filesystem::canonical(dir.path() / "sub"));
    SetCurrentDirectory(before);
}

// ---- Dialogs ----

class Dialogs : public ::testing::Test {
protected:
    // Qt widgets need an application object, so it is made before any test builds a window.
    void SetUp() override { test::App(); }
};

// Builds the window and works out each control's rectangle again from the template, so an error in
// the unit conversion or in the font's base units shows as a shifted control.
TEST_F(Dialogs, ControlsSitAtTheirTemplateRectangles) {
    Dialog dlg(IDD_CONNECT);
    ASSERT_TRUE(dlg.Create());
    const DialogBaseUnits base = BaseUnitsOf(*FindDialogTemplate(IDD_CONNECT));
    ASSERT_GT(base.x, 3);
    ASSERT_GT(base.y, 8);
    for (const ControlTemplate& c : FindDialogTemplate(IDD_CONNECT)->controls) {
        // Static controls share one ID and cannot be looked up singly. A combo box is left out
        // because its template height covers the dropped list too, by the usual dialog template
        // convention.
        if (c.id == IDC_STATIC || c.kind == ControlKind::ComboBox) continue;
        SCOPED_TRACE(c.id);
        QWidget* w = dlg.GetDlgItem(c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QStringLiteral("c%1").arg(c.id));
        // Template units are quarters of the base width and eighths of the base height. Adding
        // half the divisor rounds to the nearest pixel: with a base of 7, a position of 10 gives
        // (70 + 2) / 4 = 18, for 17.5.
        EXPECT_EQ(w->geometry(), QRect((c.dlu.x * base.x + 2) / 4, (c.dlu.y * base.y + 4) / 8,
                                       (c.dlu.cx * base.x + 2) / 4, (c.dlu.cy * base.y + 4) / 8));
    }
    EXPECT_EQ(dlg.GetWindowText(), "Подключение к базе данных");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CONNECT_ODBC_ADMIN), "Вызов ODBC Data Source Administrator");
    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_CONNECT_PASSWORD))->echoMode(),
              QLineEdit::Password);
    EXPECT_TRUE(qobject_cast<QPushButton*>(dlg.GetDlgItem(IDOK))->isDefault());
    dlg.DestroyWindow();
}

// A lone CR and a CR LF in a template caption must each give one line break on the button. The
// spaces that indent the second line are part of the caption and have to survive.
TEST_F(Dialogs, TwoLineCaptionsBreakWhereTheTemplateSays) {
    Dialog main(IDD_CALIBRATION);
    Dialog amp(IDD_AMP_FREQ);
    ASSERT_TRUE(main.Create());
    ASSERT_TRUE(amp.Create());
    auto shown = [](Dialog& d, int id) {
        return qobject_cast<QPushButton*>(d.GetDlgItem(id))->text();
    };
    EXPECT_EQ(shown(main, IDC_STORE_TO_DB), QString::fromUtf8("ЗАПИСАТЬ\n   В БАЗУ"));
    EXPECT_EQ(shown(amp, IDC_AF_FULL_SCREEN), QString::fromUtf8("ПОЛНЫЙ\n  ЭКРАН"));  // "\r"
    EXPECT_EQ(shown(amp, IDC_AF_COMPUTE), QString::fromUtf8("РАССЧЕТ \n    АЧХ"));    // "\r\n"
    EXPECT_FALSE(main.IsItemVisible(IDC_FILE_LABEL));
    main.DestroyWindow();
    amp.DestroyWindow();
}

TEST_F(Dialogs, ComboFindStringSearchesAfterTheStartAndWraps) {
    Dialog dlg(IDD_CONNECT);
    ASSERT_TRUE(dlg.Create());
    ComboBox list = dlg.Combo(IDC_CONNECT_SOURCE);
    for (const char* s :
         {"ABC (System DSN)", "abd (System DSN)", "ab (User DSN)", "X (User DSN)"}) {
        list.AddString(s);
    }
    // The search begins at the entry after start and comes to start itself last. For {2, "ab"} it
    // tries entry 3, "X (User DSN)", then wraps to entry 0, where "ABC" matches without regard to
    // case.
    struct {
        int start;
        const char* prefix;
        int expected;
        // clang-format off
    } cases[] = {
        {0, "ABC", 0},  // found only after wrapping to the first entry
        {0, "ab", 1},   // the first match after the start, case ignored
        {0, "", 1},     // every entry matches: the one after the start
        {-1, "ab", 0},  // -1 searches from the first entry
        {2, "ab", 0},   // wraps around
        {0, "zz", CB_ERR},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(list.FindString(c.start, c.prefix), c.expected);
    }
    Dialog one(IDD_CONNECT);
    ASSERT_TRUE(one.Create());
    one.Combo(IDC_CONNECT_SOURCE).AddString("only");
    // With a single entry the search wraps straight back to it, so start 0 still finds entry 0
    // instead of failing.
    EXPECT_EQ(one.Combo(IDC_CONNECT_SOURCE).FindString(0, ""), 0);
    dlg.DestroyWindow();
    one.DestroyWindow();
}

TEST_F(Dialogs, SortedBoxesInsertInLetterOrder) {
    Dialog dlg(IDD_CALIBRATION);
    ASSERT_TRUE(dlg.Create());
    ComboBox net = dlg.Combo(IDC_NETWORK);
    for (const char* s : {"KZ", "aa", "KQZ", "AB"}) net.AddString(s);
    std::vector<std::string> entries;
    for (int i = 0; i < net.GetCount(); ++i) entries.push_back(net.GetLBText(i));
    // The order ignores case: in plain byte order "AB" would come before "aa". KQZ precedes KZ
    // because Q comes before Z.
    EXPECT_EQ(entries, (std::vector<std::string>{"aa", "AB", "KQZ", "KZ"}));
    ComboBox time = dlg.Combo(IDC_TIME);  // unsorted
    for (const char* s : {"b", "a"}) time.AddString(s);
    EXPECT_EQ(time.GetLBText(0), "b");
    dlg.DestroyWindow();
}

TEST_F(Dialogs, RadioButtonsCheckThemselvesOnlyWhenAutomatic) {
    Dialog main(IDD_CALIBRATION);
    ASSERT_TRUE(main.Create());
    main.Click(IDC_VIEW_FAP);  // a plain radio button: its handler decides
    EXPECT_FALSE(main.IsDlgButtonChecked(IDC_VIEW_FAP));
    main.DestroyWindow();

    Dialog amp(IDD_AMP_FREQ);
    ASSERT_TRUE(amp.Create());
    // One button in each of three groups is set directly, so the click that follows can show that
    // it clears its own group and leaves the other two alone.
    amp.CheckDlgButton(IDC_AF_MOTION_F1, true);
    amp.CheckDlgButton(IDC_AF_UNIT_COUNTS, true);
    amp.CheckDlgButton(IDC_AF_FROM_DB, true);
    amp.Click(IDC_AF_MOTION_F);  // its own group only
    EXPECT_TRUE(amp.IsDlgButtonChecked(IDC_AF_MOTION_F));
    EXPECT_FALSE(amp.IsDlgButtonChecked(IDC_AF_MOTION_F1));
    EXPECT_TRUE(amp.IsDlgButtonChecked(IDC_AF_UNIT_COUNTS));
    EXPECT_TRUE(amp.IsDlgButtonChecked(IDC_AF_FROM_DB));
    amp.EnableItem(IDC_AF_FROM_FILE, false);
    amp.Click(IDC_AF_FROM_FILE);  // disabled: nothing happens
    EXPECT_TRUE(amp.IsDlgButtonChecked(IDC_AF_FROM_DB));
    EXPECT_FALSE(amp.IsDlgButtonChecked(IDC_AF_FROM_FILE));
    amp.DestroyWindow();
}

// A dialog that records what reaches it.
class Probe : public Dialog {
public:
    // The handlers are bound before the window exists. With endAtOnce the dialog ends itself
    // during initialisation, which a later test uses for a dialog that is never shown.
    explicit Probe(int id, bool endAtOnce = false) : Dialog(id), m_endAtOnce(endAtOnce) {
        OnCommand(IDC_CONNECT_TEST, Event::Click, [this] { log += "test;"; });
        OnCommand(IDC_CONNECT_USER, Event::TextChange, [this] { log += "user;"; });
        OnCommand(IDC_CONNECT_SOURCE, Event::SelChange, [this] { log += "sel;"; });
    }
    std::string log;

protected:
    bool OnInitDialog() override {
        log += "init;";
        if (m_endAtOnce) EndDialog(IDCANCEL);
        return true;
    }
    void OnOK() override {
        log += "ok;";
        // Logged first and then passed to the base class, which ends the dialog with IDOK; without
        // this call Enter would leave it open.
        Dialog::OnOK();
    }
    void OnDestroy() override { log += "destroy;"; }

private:
    bool m_endAtOnce;
};

TEST_F(Dialogs, HandlersAreBoundByControlAndEvent) {
    Script script;
    script.onModal = [](Dialog& d) {
        // Setting the text from the program does raise TextChange, hence "user;" in the log, while
        // SetCurSel below raises nothing.
        d.SetDlgItemText(IDC_CONNECT_USER, "u");
        d.Combo(IDC_CONNECT_SOURCE).AddString("a");
        d.Combo(IDC_CONNECT_SOURCE).AddString("b");
        d.Combo(IDC_CONNECT_SOURCE).SetCurSel(1);  // the program's own change: no handler
        d.ChooseItem(IDC_CONNECT_SOURCE, 0);       // the user's
        d.Click(IDC_CONNECT_TEST);
        d.PressEnter();  // the default button, OK
    };
    ScriptScope scope(script);
    Probe dlg(IDD_CONNECT);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The full order for one run. A single "sel;" proves that ChooseItem called the handler and
    // SetCurSel did not.
    EXPECT_EQ(dlg.log, "init;user;sel;test;ok;destroy;");
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_EQ(script.modalsOpened, std::vector<int>{IDD_CONNECT});
}

TEST_F(Dialogs, AScriptedModalDialogNeverWaits) {
    Script script;
    ScriptScope scope(script);
    Probe left(IDD_CONNECT);  // no callback: cancelled as soon as it opens
    EXPECT_EQ(left.DoModal(), IDCANCEL);
    EXPECT_EQ(left.log, "init;destroy;");

    Probe ended(IDD_SAVE_SETTINGS, true);  // ended in its initialisation: never shown
    EXPECT_EQ(ended.DoModal(), IDCANCEL);
    // Still the first dialog alone: one that ends in its initialisation is not recorded as opened.
    EXPECT_EQ(script.modalsOpened, std::vector<int>{IDD_CONNECT});

    script.onModal = [](Dialog& d) { d.PressEscape(); };
    Probe esc(IDD_CONNECT);
    EXPECT_EQ(esc.DoModal(), IDCANCEL);
}

TEST_F(Dialogs, MessageBoxesAreRecordedWithTheProgramNameAsDefaultCaption) {
    Script script;
    // One answer for two boxes: the first box takes IDNO, and the second, with the list used up,
    // returns IDOK.
    script.boxes.answers = {IDNO};
    ScriptScope scope(script);
    Dialog dlg(IDD_CONNECT);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.MessageBox("Создать?", "", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(dlg.MessageBox("Готово", "Создание", MB_ICONINFORMATION), IDOK);
    ASSERT_EQ(script.boxes.boxes.size(), 2u);
    EXPECT_EQ(script.boxes.boxes[0].caption, "Veskarin");
    EXPECT_EQ(script.boxes.boxes[0].icon(), MB_ICONQUESTION);
    EXPECT_EQ(script.boxes.boxes[1].caption, "Создание");
    dlg.DestroyWindow();
}

// The title must match in full, so "Окно" does not find "Окно А", and a window is no longer found
// once it is destroyed.
TEST_F(Dialogs, WindowsAreFoundByTheirTitle) {
    Dialog a(IDD_AMP_FREQ);
    ASSERT_TRUE(a.Create());
    a.SetWindowText("Окно А");
    EXPECT_EQ(FindWindowByTitle("Окно А"), &a);
    EXPECT_EQ(FindWindowByTitle("Окно"), nullptr);
    a.DestroyWindow();
    EXPECT_EQ(FindWindowByTitle("Окно А"), nullptr);
}

// The second call must do nothing, or "destroy;" would be logged twice. DoModal returns -1 because
// the window went away without EndDialog giving a result.
TEST_F(Dialogs, DestroyWindowRunsOnDestroyOnceAndEndsAModalLoop) {
    Script script;
    script.onModal = [](Dialog& d) {
        d.DestroyWindow();
        d.DestroyWindow();
    };
    ScriptScope scope(script);
    Probe dlg(IDD_CONNECT);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.log, "init;destroy;");
}

}  // namespace
}  // namespace veskarin

namespace veskarin {
namespace {

// ---- The English interface ----

// Every line of every template's captions, titles and menu texts is in the list lupdate reads,
// so the build's translation check covers the windows too.
TEST(Translation, EveryTemplateTextIsListedForTheTranslation) {
    // The comparison is made on single lines without '&' and outer spaces, so the list has to hold
    // the texts in that form.
    const std::span<const char* const> listed = TemplateTexts();
    auto check = [&](const char* text) {
        std::string t = text;
        // Turns each CR into LF, so a lone CR splits a caption too. CR LF then gives an empty line
        // in between, which holds no Russian and is passed over.
        for (char& c : t)
            if (c == '\r') c = '\n';
        std::size_t at = 0;
        // The loop ends because the last line sets end to the size, and the next start lies one
        // past it. An empty text makes a single pass with an empty line.
        while (at <= t.size()) {
            std::size_t end = t.find('\n', at);
            if (end == std::string::npos) end = t.size();
            std::string line = t.substr(at, end - at);
            line.erase(std::remove(line.begin(), line.end(), '&'), line.end());
            const auto first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
            line = first == std::string::npos ? "" : line.substr(first, last - first + 1);
            // Looks for a byte with the high bit set, which every Cyrillic letter has in UTF-8.
            // Lines of plain ASCII, such as numbers or "OK", need no entry in the list.
            const bool russian =
                std::any_of(line.begin(), line.end(), [](char c) { return c & 0x80; });
            if (russian) {
                EXPECT_NE(std::find(listed.begin(), listed.end(), line), listed.end()) << line;
            }
            at = end + 1;
        }
    };
    for (const DialogTemplate& t : AllDialogTemplates()) {
        check(t.title);
        for (const ControlTemplate& c : t.controls) check(c.caption);
        // A menuId of zero means no menu. The menu is walked two levels deep, its items and the
        // entries of their popups.
        if (const MenuTemplate* menu = t.menuId ? FindMenuTemplate(t.menuId) : nullptr)
            for (const MenuItem& item : menu->items) {
                check(item.text);
                for (const MenuItem& sub : item.popup) check(sub.text);
            }
    }
}

// With the English translation installed, a window built from its template speaks English
// (line by line in a two-line button, "&" mnemonics its own); without it, Russian.
TEST(Translation, TheEnglishInterfaceTranslatesTemplatesAndKeepsLineBreaks) {
    test::App();
    // Checked before a translation is installed: the source text is the Russian one and comes back
    // as it is.
    EXPECT_EQ(TrLines("ЗАПИСАТЬ\n  В ФАЙЛ"), "ЗАПИСАТЬ\n  В ФАЙЛ");
    InstallTranslations("en");
    // Each line is looked up by itself and its indent put back, so the two spaces before the
    // second line remain.
    EXPECT_EQ(TrLines("ЗАПИСАТЬ\n  В ФАЙЛ"), "WRITE\n  TO FILE");
    EXPECT_EQ(TrLines("В&ыход"), "E&xit");
    // A text without a translation is returned unchanged rather than empty, so a forgotten entry
    // shows in Russian.
    EXPECT_EQ(TrLines("Нет такого текста"), "Нет такого текста");
    EXPECT_EQ(Tr("Запись прошла успешно!"), "Written successfully!");
    {
        Script script;
        ScriptScope scope(script);
        std::string title, button, group;
        script.onModal = [&](Dialog& d) {
            title = d.GetWindowText();
            button =
                ToBytes(static_cast<QPushButton*>(d.GetDlgItem(IDC_CONNECT_ODBC_ADMIN))->text());
            d.Click(IDCANCEL);
        };
        // Created after the translation is installed, as the texts are expected in English as soon
        // as the callback sees the window.
        Dialog dlg(IDD_CONNECT);
        dlg.DoModal();
        EXPECT_EQ(title, "Connecting to the database");
        EXPECT_EQ(button, "ODBC Data Source Administrator");
    }
    // The translation applies to the whole process, so Russian is put back for the tests that
    // follow.
    InstallTranslations("ru");
    EXPECT_EQ(Tr("Запись прошла успешно!"), "Запись прошла успешно!");
}

}  // namespace
}  // namespace veskarin

namespace veskarin {
namespace {

// Every caption of every window fits its control, and every title its window beside the
// window manager's icon and buttons, in Russian and in English: nothing the operator reads is
// cut short.
TEST(Translation, EveryCaptionFitsItsControlAndEveryTitleItsWindow) {
    test::App();
    // The title is measured in bold, the wider case, because the window manager draws it and its
    // font is not known here. The 100 pixels added below leave room for the icon and buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        InstallTranslations(language);
        for (const DialogTemplate& t : AllDialogTemplates()) {
            SCOPED_TRACE(t.id);
            Dialog dlg(t.id);
            ASSERT_TRUE(dlg.Create());
            QWidget* window = dlg.Window();
            const QString title = window->windowTitle();
            EXPECT_LE(QFontMetrics(bold).horizontalAdvance(title) + 100, window->width())
                << title.toStdString();
            // Every label and button, those without an ID of their own among them.
            for (QWidget* w : window->findChildren<QWidget*>()) {
                QString text;
                if (auto* l = qobject_cast<QLabel*>(w))
                    text = l->text();
                else if (auto* b = qobject_cast<QAbstractButton*>(w))
                    text = b->text();
                if (text.isEmpty()) continue;
                // The mark of a mnemonic is not drawn as a character and must not count towards
                // the width.
                text.remove('&');
                const QFontMetrics fm = w->fontMetrics();
                if (qobject_cast<QLabel*>(w)) {
                    // A label's lines wrap at its width and must all be within its height.
                    const QRect wrapped =
                        fm.boundingRect(QRect(0, 0, w->width(), 10000), Qt::TextWordWrap, text);
                    EXPECT_LE(wrapped.height(), w->height()) << text.toStdString();
                    // Wrapping breaks between words, so a single word wider than the label still
                    // sticks out. The height check would miss that, and this one catches it.
                    EXPECT_LE(wrapped.width(), w->width()) << text.toStdString();
                    continue;
                }
                // A button's lines keep clear of its frame.
                for (const QString& line : text.split('\n'))
                    EXPECT_LE(fm.horizontalAdvance(line.trimmed()), w->width() - 6)
                        << line.toStdString();
            }
            dlg.DestroyWindow();
        }
    }
    // Leaves the process in Russian, since the loop ended with English installed.
    InstallTranslations("ru");
}

}  // namespace
}  // namespace veskarin
