// The help menu: the guide goes to the desktop's browser, the about box names the version,
// the build, Qt, the connection's driver and database, and the licence.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>

#include "formats/version.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {
namespace {

// Chooses a menu command through the window's own menu action, as a click on it does.
void ChooseMenu(CCalibrationDlg& main, int commandId) {
    // The action is looked up by object name, "m" followed by the command number, so a renamed
    // action fails here. The assertion leaves this helper before the null pointer is used, but the
    // caller's own code carries on.
    QAction* action = main.Window()->findChild<QAction*>(QStringLiteral("m%1").arg(commandId));
    ASSERT_NE(action, nullptr) << commandId;
    action->trigger();
}

// Adds no set-up of its own, so each test hands RunMain its connection settings as arguments, or
// none when it wants to start unconnected.
class HelpMenu : public AppTest {};

TEST_F(HelpMenu, HoldsTheGuideAndTheAboutBox) {
    RunMain({"odbc=ABC", "user=u", "password=p", "STA"}, [&](CCalibrationDlg& main) {
        const QMenuBar* bar = main.Window()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QStringList titles;
        for (QAction* a : bar->actions()) titles << a->text();
        // Titles are compared with their order and their "&" mnemonic marks. That order also
        // matters to the next step, which takes the help menu as the last entry of the bar.
        EXPECT_EQ(titles, (QStringList{"&Настройка", "&Ачх", "С&равнение откликов", "В&ыход", "&Справка"}));
        const QMenu* help = bar->actions().last()->menu();
        ASSERT_NE(help, nullptr);
        QStringList items;
        for (QAction* a : help->actions()) items << a->text();
        EXPECT_EQ(items, (QStringList{"&Руководство оператора", "&О программе"}));
    });
}

TEST_F(HelpMenu, TheGuideIsTheRenderedPageAndOpensInTheBrowser) {
    RunMain({"odbc=ABC", "user=u", "password=p", "STA"},
            [&](CCalibrationDlg& main) { ChooseMenu(main, ID_HELP_GUIDE); });
    // The assertion guards the index below: one click must hand over exactly one file.
    ASSERT_EQ(script.browsedFiles.size(), 1u);
    const std::string guide = script.browsedFiles[0];
    EXPECT_EQ(std::filesystem::path(guide).filename(), "guide.ru.html");
    // The page is read after RunMain has returned, so it has to remain on disk once the menu
    // command is done.
    EXPECT_NE(ReadFile(guide).find("<h1>Veskarin: руководство оператора</h1>"), std::string::npos);
    EXPECT_TRUE(BoxesCaptioned("Руководство оператора").empty());
}

TEST_F(HelpMenu, TheAboutBoxNamesVersionBuildQtDriverDatabaseAndLicence) {
    RunMain({"odbc=ABC", "user=u", "password=p", "STA"},
            [&](CCalibrationDlg& main) { ChooseMenu(main, ID_ABOUT); });
    const std::vector<RecordedBox> about = BoxesCaptioned("О программе");
    ASSERT_EQ(about.size(), 1u);
    const std::string& text = about[0].text;
    // Each part is searched for separately, so their order in the box is not checked. The build
    // date and the Qt version are asked for at run time, and the driver and SQLite texts stop
    // before the full version number, so an update of either does not break the test.
    for (const std::string& part :
         {std::string("Veskarin v2014.03.03\r\n"), std::string("Дата сборки: ") + BuildDate(),
          std::string("Qt: ") + qVersion(), std::string("Источник данных: ABC\r\n"),
          std::string("Драйвер ODBC: sqlite3odbc.so "), std::string("База данных: SQLite 3."),
          OdbcSandbox::Get().database("ABC"), std::string("Лицензия MIT")}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n---\n" << text;
    }
    EXPECT_EQ(about[0].icon(), MB_ICONINFORMATION);

    // Without a connection the box says so.
    script.boxes.boxes.clear();
    // With no arguments the connect dialog appears. Cancelling it still opens the main window,
    // just without a database. The recorded boxes were emptied first so that the count below
    // covers this run alone.
    on[IDD_CONNECT] = [](Dialog& d) { d.Click(IDCANCEL); };
    RunMain({}, [&](CCalibrationDlg& main) { ChooseMenu(main, ID_ABOUT); });
    const std::vector<RecordedBox> alone = BoxesCaptioned("О программе");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NE(alone[0].text.find("Подключения к базе данных нет"), std::string::npos);
}

}  // namespace
}  // namespace veskarin::test
