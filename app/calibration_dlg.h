#pragma once
// The main window: start-up (command line, settings files, connection, schema check, unit
// lists, positional argument, initial states), the menu, closing, and the members the other
// commands of the program share.

#include <QIcon>

#include <string>
#include <vector>

#include "browse/record_browser.h"
#include "db/connection.h"
#include "platform/dialog.h"
#include "response/pole_zero.h"

namespace veskarin {

class CAmpFreqDlg;

// The print command of the main window (not in its menu; the menu's commands are named in
// resources/templates.h).
inline constexpr int ID_FILE_PRINT = 57607;

class CCalibrationDlg : public Dialog {
public:
    // `args` is the argument vector, the program name first.
    explicit CCalibrationDlg(std::vector<std::string> args, Dialog* parent = nullptr);
    ~CCalibrationDlg() override;

    // The connection; the members below name its parts.
    DbConnection m_db;

    int m_nFileFormat = 0;
    QIcon m_hIcon;
    PoleZeroSet m_poleZero;
    bool m_bBusy = false;
    CAmpFreqDlg* m_pAmpFreqDlg = nullptr;
    bool m_bViewSac = true;
    std::string m_strTime;
    bool m_bRestoreSelection = false;
    std::string m_strChannel;
    std::string m_strLocation;
    std::string m_strNetwork;
    std::string m_strStation;
    bool m_bStationFirst = true;
    bool m_bSysCommandSeen = false;
    char (&m_szDSN)[kSettingSize] = m_db.m_szDSN;
    char (&m_szUser)[kSettingSize] = m_db.m_szUser;
    std::string& m_szPassword = m_db.m_szPassword;
    std::string m_szLocalIniPath;
    std::string m_szSystemIniPath;
    DbmsKind& m_nDbmsKind = m_db.m_nDbmsKind;
    bool& m_bLocalSettingsFile = m_db.m_bLocalSettingsFile;
    bool m_bLoadFileAfterFill = false;
    std::string m_strArgStation;
    std::string m_strArgChannel;
    std::string m_strArgLocation;

    // The database layer's operations on this window's connection.
    bool Connect();
    void Disconnect();
    bool TableExists(const char* table) const;
    bool ColumnExists(const char* table, const char* column) const;
    bool CheckSchema();

    // The record selectors of the left panel; the browser fills them.
    void FillSelectors();
    // Loading a response file into the right panel.
    void OnLoadFromFile();

    // ---- the left panel: record browser, export, deletion, date editor (browse/ui) ----
    void OnSelchangeNetwork();
    void OnSelchangeStation();
    void OnSelchangeChannel();
    void OnSelchangeLocation();
    void OnSelchangeTime();
    void OnViewSac();
    void OnViewFap();
    void OnNetworkFirst();
    void OnStationFirst();
    void ClearBrowser();
    void OnWriteToFile();
    void OnDeleteFromDb();
    void OnOpenDateEditor();
    // The panel's handlers, bound by the constructor.
    void BindRecordBrowserCommands();
    // The members the browser reads and sets.
    BrowserMemory BrowserMemoryRefs();
    // ---- end of the left panel ----

    // ---- the right panel: loading, CALIB, storing (import/ui/load_store.cpp) ----
    void OnStoreToDb();
    void UpdateCalib();
    void OnFreqChange();
    void OnCalibUnitsChange();
    void OnFreqUnitsChange();
    // Empties the panel's seven fields and says the text is of the wrong family.
    void RejectPanelText();
    // ---- end of the right panel ----

    // ---- printing (print/print_command.cpp) ----
    // The print command: one page drawn by the amplitude-frequency window opened last.
    void OnFilePrint();
    // ---- end of printing ----

    void OnReconnect();
    void OnExit();
    // ---- the help menu (app/help_menu.cpp) ----
    // Opens the operators' guide in the desktop's browser.
    void OnHelpGuide();
    // Version, build date, Qt version, the connection's driver and database, the licence.
    void OnAbout();
    // ---- end of the help menu ----
    void OnAmpFreq();

    // Every amplitude-frequency window opened, the last one included.
    const std::vector<CAmpFreqDlg*>& AmpFreqWindows() const { return m_ampFreqWindows; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSysCommand(unsigned command) override;
    void OnPaint(QPainter& painter) override;
    void OnSetCursor() override;
    void OnDestroy() override;

private:
    // The load itself, without the closing step.
    void LoadFromFile();
    // Fills a unit list from its table; false when the query failed (reported here).
    bool FillUnitList(const char* table, const char* query, int listId, const char* preferred);
    // Both unit lists of the right panel, from ID_SENS and ID_FREQ.
    bool FillUnitLists();
    // The views, the store button and the reference frequency as a connected start sets them.
    void SetInitialStates();
    bool m_bInitialStatesSet = false;

    std::vector<std::string> m_args;
    std::vector<CAmpFreqDlg*> m_ampFreqWindows;
};

}  // namespace veskarin
