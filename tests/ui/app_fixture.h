#pragma once
// The fixture of the application-shell tests: a fresh working folder (for "Veskarin.ini"), a
// fresh system folder (for "KVQ.ini"), a fresh key folder, empty databases, the program-wide
// settings reset, and a test script whose modal callbacks are chosen per template.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/calibration_dlg.h"
#include "app/settings.h"
#include "settings/system_dirs.h"
#include "platform/test_script.h"
#include "tests/ui/odbc_sandbox.h"
#include "tests/ui/ui_test_support.h"

namespace veskarin::test {

// What the main window showed when it had opened.
struct MainState {
    std::string title;
    std::vector<std::string> sensUnits, freqUnits;
    std::string sensSelected, freqSelected;
    bool connected = false;
    bool viewSac = false, viewFap = false, networkFirst = false, stationFirst = false;  // checked
    bool storeEnabled = false;  // IDC_STORE_TO_DB
    std::string fileFreq;       // the text of IDC_FILE_FREQ
};

inline std::vector<std::string> Entries(const ComboBox& box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box.GetCount(); ++i) entries.push_back(box.GetLBText(i));
    return entries;
}

inline MainState Capture(CCalibrationDlg& d) {
    MainState s;
    s.title = d.GetWindowText();
    s.sensUnits = Entries(d.Combo(IDC_FILE_CALIB_UNITS));
    s.freqUnits = Entries(d.Combo(IDC_FILE_FREQ_UNITS));
    s.sensSelected = d.GetDlgItemText(IDC_FILE_CALIB_UNITS);
    s.freqSelected = d.GetDlgItemText(IDC_FILE_FREQ_UNITS);
    s.connected = d.m_db.IsOpen();
    s.viewSac = d.IsDlgButtonChecked(IDC_VIEW_SAC);
    s.viewFap = d.IsDlgButtonChecked(IDC_VIEW_FAP);
    s.networkFirst = d.IsDlgButtonChecked(IDC_NETWORK_FIRST);
    s.stationFirst = d.IsDlgButtonChecked(IDC_STATION_FIRST);
    s.storeEnabled = d.IsItemEnabled(IDC_STORE_TO_DB);
    s.fileFreq = d.GetDlgItemText(IDC_FILE_FREQ);
    return s;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        OdbcSandbox::Get().ResetDatabases();
        m_startDir = CurrentDirectory();
        SetCurrentDirectory(work.path().string());
        setenv("VESKARIN_SYSTEM_DIR", system.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", keys.path().c_str(), 1);
        g_nSettingsSource = SRC_ARGS_OR_DIALOG;
        g_szStartDSN[0] = 0;
        g_bSettingsFromDialog = false;
        script.onModal = [this](Dialog& d) {
            const auto it = on.find(d.TemplateId());
            if (it != on.end()) it->second(d);
        };
    }
    void TearDown() override { SetCurrentDirectory(m_startDir); }

    std::string LocalIni() const { return work / "Veskarin.ini"; }
    std::string SystemIni() const { return system / "KVQ.ini"; }

    // Runs the main window with `args` (the program name is added); `inside` runs once it
    // has opened, and the window is then closed through "Выход" unless `inside` closed it.
    int RunMain(std::vector<std::string> args, std::function<void(CCalibrationDlg&)> inside = {}) {
        args.insert(args.begin(), "veskarin");
        on[IDD_CALIBRATION] = [&](Dialog& d) {
            auto& main = static_cast<CCalibrationDlg&>(d);
            state = Capture(main);
            opened = true;
            if (inside) inside(main);
            if (main.IsWindow()) main.Click(ID_EXIT);
        };
        CCalibrationDlg dlg(args);
        const int result = dlg.DoModal();
        dsn = dlg.m_szDSN;
        user = dlg.m_szUser;
        password = dlg.m_szPassword;
        restore = dlg.m_browse.m_memory.restoreSelection;
        station = dlg.m_browse.m_memory.channel.station;
        channel = dlg.m_browse.m_memory.channel.channel;
        location = dlg.m_browse.m_memory.channel.location;
        argStation = dlg.m_loadStore.m_argument.station;
        argChannel = dlg.m_loadStore.m_argument.channel;
        argLocation = dlg.m_loadStore.m_argument.location;
        localSettingsFile = dlg.m_bLocalSettingsFile;
        return result;
    }

    // The boxes shown, by caption.
    std::vector<RecordedBox> BoxesCaptioned(const std::string& caption) const {
        std::vector<RecordedBox> found;
        for (const RecordedBox& b : script.boxes.boxes) {
            if (b.caption == caption) found.push_back(b);
        }
        return found;
    }

    TempDir work, system, keys;
    Script script;
    ScriptScope scope{script};
    std::map<int, std::function<void(Dialog&)>> on;

    // After RunMain.
    MainState state;
    bool opened = false;
    std::string dsn, user, password, station, channel, location;
    std::string argStation, argChannel, argLocation;
    bool restore = false, localSettingsFile = false;

private:
    std::string m_startDir;
};

}  // namespace veskarin::test
