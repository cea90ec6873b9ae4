#pragma once
// The record browser of the main window's left panel: five selectors (network, station,
// channel, location, interval) filled one from the other by queries on the open connection,
// and the row they name shown with its text, calibration value, frequency and units.  The
// cascade runs station first or network first.  The browser works on the panel's controls
// and on the main window's remembered selection; it reports failures in the connection's
// message boxes.

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "browse/selector_controls.h"
#include "db/connection.h"
#include "db/statement.h"
#include "formats/translate.h"
#include "resources/templates.h"

namespace veskarin {

// Codes are handled as at most this many characters (they pass through 8-byte buffers).
inline constexpr std::size_t kMaxCodeLength = 7;

// The caption of a failed query's box.
inline constexpr const char* kUnknownErrorCaption = TrNoop("Неизвестная ошибка");

// The main window's members the browser reads and sets.
struct BrowserMemory {
    bool& m_bViewSac;
    bool& m_bStationFirst;
    bool& m_bRestoreSelection;
    bool& m_bLoadFileAfterFill;
    std::string& m_strNetwork;
    std::string& m_strStation;
    std::string& m_strChannel;
    std::string& m_strLocation;
    std::string& m_strTime;
};

// The same members as values, for tests, benchmarks and the command-line companion.
struct BrowserMemoryValues {
    bool m_bViewSac = true;
    bool m_bStationFirst = true;
    bool m_bRestoreSelection = false;
    bool m_bLoadFileAfterFill = false;
    std::string m_strNetwork, m_strStation, m_strChannel, m_strLocation, m_strTime;
    BrowserMemory Refs() {
        return {m_bViewSac,           m_bStationFirst, m_bRestoreSelection,
                m_bLoadFileAfterFill, m_strNetwork,    m_strStation,
                m_strChannel,         m_strLocation,   m_strTime};
    }
};

// The list IDs that are kept sorted (all but the interval selector).
std::set<int> BrowserSortedLists();

// The text of 1007 for a stored text: each "|", LF or CR LF ends a line (CR LF), and each TAB
// is shown as one blank.
std::string ShownStoredText(std::string_view stored);

class RecordBrowser {
public:
    RecordBrowser(const DbConnection& db, SelectorControls& controls, BrowserMemory memory)
        : m_db(db), m_c(controls), m_m(memory) {}

    // Fills the leading list and runs the cascade.
    void FillSelectors();
    void OnSelchangeNetwork();
    void OnSelchangeStation();
    void OnSelchangeChannel();
    void OnSelchangeLocation();
    // Shows the row of the selected interval.
    void OnSelchangeTime();
    // Empties the lists, the values and the text; the labels go back to "SENS" and "FREQ".
    void ClearBrowser();

private:
    enum class Search { FromFirst, FromSecond };
    struct Choice {
        const std::string* remembered;
        Search search;
        bool flagWhenMissing;
    };
    // One list step: fills `target`, then selects and returns true when it holds an entry;
    // ClearBrowser and false when nothing was found or the query failed.  A statement that
    // cannot be allocated ends the step with nothing changed (false).
    bool FillList(int target, const char* sql, std::initializer_list<int> params,
                  const Choice& choice);
    void Select(int target, const Choice& choice);
    // The selected codes of the lists `ids`, in order, as statement parameters.
    std::vector<Param> SelectedCodes(std::initializer_list<int> ids) const;
    void LookUpUnit(const char* table, const char* sql, SQLSMALLINT code, int label,
                    const char* name);
    void ReportError(const std::string& diagnostic) const;

    const DbConnection& m_db;
    SelectorControls& m_c;
    BrowserMemory m_m;
};

}  // namespace veskarin
