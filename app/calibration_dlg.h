#pragma once
// The main window: start-up (command line, settings files, connection, schema check, unit
// lists, positional argument, initial states), the menu, closing, and the members the other
// commands of the program share.  The left panel, the right panel and the print command are
// classes of their own folders; the window owns them and binds their handlers.

#include <QIcon>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browse/ui/record_browser.h"
#include "db/connection.h"
#include "import/ui/load_store.h"
#include "platform/dialog.h"
#include "print/print_command.h"
#include "response/curve_source.h"

namespace veskarin {

class CAmpFreqDlg;
class CCompareDlg;
class StationPrefetch;

class CCalibrationDlg : public Dialog, public CurveSourceProvider, public ComparisonSourceProvider {
public:
    // `args` is the argument vector, the program name first.
    explicit CCalibrationDlg(std::vector<std::string> args, Dialog* parent = nullptr);
    ~CCalibrationDlg() override;

    // The connection; the members below name its parts.
    DbConnection m_db;

    QIcon m_hIcon;
    bool m_bBusy = false;
    // The amplitude-frequency window opened last, one of m_ampFreqWindows; null when none.
    CAmpFreqDlg* m_pAmpFreqDlg = nullptr;
    bool m_bSysCommandSeen = false;
    char (&m_szDSN)[kSettingSize] = m_db.m_szDSN;
    char (&m_szUser)[kSettingSize] = m_db.m_szUser;
    std::string& m_szPassword = m_db.m_szPassword;
    std::string m_szLocalIniPath;
    std::string m_szSystemIniPath;
    DbmsKind& m_nDbmsKind = m_db.m_nDbmsKind;
    bool& m_bLocalSettingsFile = m_db.m_bLocalSettingsFile;

    // The left panel: record browser, export, deletion, date editor (browse/ui).
    BrowsePanel m_browse;
    // The right panel: loading, CALIB, storing (import/ui).
    LoadStorePanel m_loadStore;
    // Printing (print/).
    PrintCommand m_print;

    // The database layer's operations on this window's connection.
    bool Connect();
    void Disconnect();
    bool TableExists(const char* table) const;
    bool ColumnExists(const char* table, const char* column) const;
    // `spoke`, when given, tells whether the check asked or told the operator anything (it
    // then changed or could not change a table).
    bool CheckSchema(bool* spoke = nullptr);

    // The record selectors of the left panel; the browser fills them.
    void FillSelectors();
    // The station list read beside the start (the program's), for the first fill; null when
    // none is read.
    StationPrefetch* m_pStationPrefetch = nullptr;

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
    std::vector<CAmpFreqDlg*> AmpFreqWindows() const;
    // What the amplitude-frequency windows compute from: the row the left panel shows, of the
    // family its view selects, and the response the right panel holds, of the family its
    // title names; each with the codes and interval its panel shows.
    CurveSources CurrentCurveSources() override;
    // Opens a comparison window ("Сравнение откликов").
    void OnCompare();
    std::vector<CCompareDlg*> CompareWindows() const;
    // What the comparison windows offer: every stored epoch of the left panel's channel, the
    // right panel's response and every block of the file it was loaded from.
    ComparisonSources CurrentComparisonSources() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSysCommand(unsigned command) override;
    void OnPaint(QPainter& painter) override;
    void OnSetCursor() override;
    void OnDestroy() override;

private:
    // A panel command's handler, after which the amplitude-frequency windows show what the
    // panels then show.
    std::function<void()> Shown(std::function<void()> handler);
    // The page of the amplitude-frequency window opened last; empty when there is none.
    PagePainter LastAmpFreqPage() const;
    // Fills a unit list from its table; false when the query failed (reported here).
    bool FillUnitList(const char* table, const char* query, int listId, const char* preferred);
    // Both unit lists of the right panel, from ID_SENS and ID_FREQ.
    bool FillUnitLists();
    // The views, the store button and the reference frequency as a connected start sets them.
    void SetInitialStates();
    bool m_bInitialStatesSet = false;

    // A panel's text read as a response once, until the text or its family changes.
    struct ReadResponse {
        bool read = false;
        bool poleZero = true;
        std::string text;
        Response response;
    };
    // One panel's source: its codes (network, station, location, channel), time and text.
    CurveSource PanelSource(ReadResponse& cache, const int (&codeIds)[4], int timeId, int textId,
                            bool poleZero);
    ReadResponse m_storedResponse;
    ReadResponse m_loadedResponse;

    std::vector<std::string> m_args;
    // Modeless, several at once; the one opened last is destroyed when this window closes,
    // the others go with this object.
    std::vector<std::unique_ptr<CAmpFreqDlg>> m_ampFreqWindows;
    std::vector<std::unique_ptr<CCompareDlg>> m_compareWindows;
};

}  // namespace veskarin
