// Grabs every window of the program to PNG, offscreen, as a user would see it:
//     veskarin-screenshots OUTDIR [en|ru]      (the interface language; Russian by default)
// It works on a data source of its own (a SQLite database in a temporary folder), so the
// main window shows its unit lists and title as after a real start.

#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/amp_freq_dlg.h"
#include "app/calibration_dlg.h"
#include "app/connect_dlg.h"
#include "app/data_source_editor.h"
#include "app/save_settings_dlg.h"
#include "app/settings.h"
#include "platform/application.h"
#include "platform/test_script.h"
#include "resources/templates.h"
#include "translations/translations.h"

using namespace veskarin;

namespace {

std::string g_out;

// Pending events are processed first, so that repaints queued by the last clicks are in the
// picture. A picture that cannot be written is reported on stderr and the run goes on to the next
// window.
void Grab(Dialog& d, const std::string& name) {
    QApplication::processEvents();
    const std::string path = g_out + "/" + name + ".png";
    if (!d.Window()->grab().save(QString::fromStdString(path))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    } else {
        std::printf("%s\n", path.c_str());
    }
}

// Writes the drivers, the system data sources and the user data sources as three files in the
// temporary folder. "Veskarin" points at a database file in the same folder, so removing the
// folder removes the data as well.
void WriteOdbcConfig(const std::filesystem::path& dir) {
    // The path set here is the fallback. The loop looks one level below /usr/lib for the SQLite
    // driver, so on an ARM machine it can find /usr/lib/aarch64-linux-gnu/odbc/. The folder found
    // is then used for all three drivers.
    std::string lib = "/usr/lib/x86_64-linux-gnu/odbc/";
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib")) {
        if (std::filesystem::exists(entry.path() / "odbc/libsqlite3odbc.so")) {
            lib = (entry.path() / "odbc/").string();
            break;
        }
    }
    std::ofstream(dir / "odbcinst.ini")
        << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << lib
        << "libsqlite3odbc.so\n\n[PostgreSQL ANSI]\nDriver=" << lib
        << "psqlodbca.so\n\n[MariaDB Unicode]\nDriver=" << lib << "libmaodbc.so\n";
    std::ofstream(dir / "odbc.ini")
        << "[seismic]\nDriver=PostgreSQL ANSI\nServername=db.example.org\n"
           "Port=5432\nDatabase=seismic\n";
    std::ofstream(dir / "user.odbc.ini")
        << "[Veskarin]\nDriver=SQLite3\nDatabase=" << (dir / "veskarin.db").string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: veskarin-screenshots OUTDIR [en|ru]\n");
        return 2;
    }
    g_out = argv[1];
    std::filesystem::create_directories(g_out);
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/veskarin-shots-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    WriteOdbcConfig(dir);
    // unixODBC finds its configuration through ODBCSYSINI and ODBCINI, so both are set before the
    // first window connects.
    setenv("ODBCSYSINI", dir.c_str(), 1);
    setenv("ODBCINI", (dir / "user.odbc.ini").c_str(), 1);
    setenv("VESKARIN_SYSTEM_DIR", dir.c_str(), 1);
    ::chdir(dir.c_str());

    QApplication app(argc, argv);
    const std::string language = argc > 2 ? argv[2] : "ru";
    InstallTranslations(language);
    SetUpApplication(app, language);
    Script script;  // questions answered Yes: the tables are created
    ScriptScope scope(script);

    // The main window runs its own modal loop, so the work on it is done from this handler. The
    // final ID_EXIT click closes the window and lets DoModal return to main. The amplitude window
    // is reached through the main window's pointer, after the click that opens it.
    script.onModal = [](Dialog& d) {
        if (d.TemplateId() == IDD_CALIBRATION) {
            d.SetDlgItemText(
                IDC_FILE_TEXT,
                "* **********************************\r\n* STATION (KSTA): ARU\r\nZEROS 3\r\nPOLES 5\r\n...");
            Grab(d, "main_window");
            d.Click(ID_AMP_FREQ);
            auto& main = static_cast<CCalibrationDlg&>(d);
            Grab(*main.m_pAmpFreqDlg, "amp_freq_dialog");
            d.Click(ID_EXIT);
        }
    };
    {
        // The arguments have the form of a real command line. The tables made during this run stay
        // in the database file, which the second main window opens again under the same data
        // source name.
        CCalibrationDlg main(
            {"veskarin", "odbc=Veskarin", "user=operator", "password=secret", "ARU:BHZ:00"});
        main.DoModal();
    }

    // The sample responses loaded and stored through the window, as an operator does it.
    const std::string samples = VESKARIN_SAMPLES_DIR;
    // Sets the answer to the file dialog before the click that asks for it. The path is captured
    // by value because the answer stays in the script after this call has returned.
    auto loadFile = [&](CCalibrationDlg& main, const std::string& path) {
        script.chooseFile = [path](const FileDialogRequest&) { return std::optional(path); };
        main.Click(IDC_LOAD_FROM_FILE);
    };
    // Clicks in the main window's case can open further dialogs, which come back to this same
    // handler while that case is still running. Their cases therefore press a button after the
    // picture, so that the nested dialog ends and the main window's steps go on.
    script.onModal = [&](Dialog& d) {
        switch (d.TemplateId()) {
        case IDD_CALIBRATION: {
            auto& main = static_cast<CCalibrationDlg&>(d);
            loadFile(main, samples + "/sac/XX.VSK.00.BHZ.2016.sac");
            main.Click(IDC_STORE_TO_DB);
            loadFile(main, samples + "/sac/XX.VSK.00.BHZ.2021.sac");
            Grab(d, "main_window_loaded");
            main.Click(IDC_STORE_TO_DB);  // over the 2016 row: the interval dialog
            Grab(d, "main_window_stored");
            d.Click(ID_AMP_FREQ);
            Grab(*main.m_pAmpFreqDlg, "amp_freq_stored");
            main.Click(IDC_DATE_EDITOR);
            loadFile(main, samples + "/sac/VSK_BHE.pz");
            script.chooseFile = {};
            d.Click(ID_EXIT);
            break;
        }
        case IDD_INTERVAL:
            Grab(d, "interval_dialog");
            d.Click(IDOK);
            break;
        case IDD_DATE_EDITOR:
            Grab(d, "date_editor");
            d.Click(IDCANCEL);
            break;
        case IDD_FILE_FORMAT:
            Grab(d, "file_format_dialog");
            d.Click(IDCANCEL);
            break;
        default: break;
        }
    };
    {
        CCalibrationDlg main(
            {"veskarin", "odbc=Veskarin", "user=operator", "password=secret", "VSK:BHZ:00"});
        main.DoModal();
    }

    script.onModal = [](Dialog& d) { Grab(d, "connect_dialog"); };
    {
        CConnectDlg dlg("Veskarin", "operator", "secret");
        dlg.DoModal();
    }

    script.onModal = [](Dialog& d) { Grab(d, "data_sources_dialog"); };
    {
        CDataSourcesDlg dlg;
        dlg.DoModal();
    }

    script.onModal = [](Dialog& d) { Grab(d, "data_source_dialog"); };
    {
        CDataSourceDlg dlg("Veskarin", "SQLite3",
                           "Database=/home/operator/.local/share/veskarin/veskarin.db\r\n"
                           "Timeout=5000\r\n");
        dlg.DoModal();
    }

    // CSaveSettingsDlg closes itself at once unless the settings came from a file and the data
    // source has changed since. A system file as the source and "KVQ" against the dialog's
    // "Veskarin" meet both conditions, and they also leave the system file's check box enabled.
    g_nSettingsSource = SRC_SYSTEM_FILE;
    std::snprintf(g_szStartDSN, sizeof g_szStartDSN, "%s", "KVQ");
    script.onModal = [](Dialog& d) { Grab(d, "save_settings_dialog"); };
    {
        CSaveSettingsDlg dlg("Veskarin", "operator", "secret");
        dlg.DoModal();
    }

    // The windows live in inner blocks, so they are already destroyed when the folder with their
    // database goes.
    std::filesystem::remove_all(dir);
    return 0;
}
