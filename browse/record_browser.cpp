#include "browse/record_browser.h"

#include <vector>

#include "db/statement.h"
#include "formats/c_format.h"
#include "formats/stored_form.h"
#include "formats/timestamp.h"
#include "platform/message_box.h"

namespace veskarin {

std::set<int> BrowserSortedLists() { return {IDC_NETWORK, IDC_STATION, IDC_CHANNEL, IDC_LOCATION}; }

std::string ShownStoredText(std::string_view stored) {
    std::string text = FromStoredForm(stored);
    for (char& c : text)
        if (c == '\t') c = ' ';
    return text;
}

void RecordBrowser::ReportError(const std::string& diagnostic) const {
    m_db.Boxes().MessageBox(diagnostic, kUnknownErrorCaption, MB_ICONEXCLAMATION);
}

void RecordBrowser::ClearBrowser() {
    for (int id : {IDC_STATION, IDC_NETWORK, IDC_CHANNEL, IDC_LOCATION, IDC_TIME})
        m_c.ResetContent(id);
    m_c.SetDlgItemText(IDC_STORED_TEXT, "");
    m_c.SetDlgItemText(IDC_SENS, "");
    m_c.SetDlgItemText(IDC_FREQ, "");
    m_c.SetDlgItemText(IDC_FREQ_LABEL, "FREQ");
    m_c.SetDlgItemText(IDC_SENS_LABEL, "SENS");
    m_c.ShowItem(IDC_FREQ_LABEL, true);
    m_c.ShowItem(IDC_SENS_LABEL, true);
}

void RecordBrowser::Select(int target, const Choice& choice) {
    const std::string& remembered = *choice.remembered;
    if (!m_m.m_bRestoreSelection || remembered.empty()) {
        m_c.SetCurSel(target, 0);
        return;
    }
    const int found =
        FindPrefix(m_c, target, choice.search == Search::FromSecond ? 0 : -1, remembered);
    if (found >= 0) {
        m_c.SetCurSel(target, found);
        return;
    }
    m_c.SetCurSel(target, 0);
    if (choice.flagWhenMissing) m_m.m_bLoadFileAfterFill = true;
}

std::vector<Param> RecordBrowser::SelectedCodes(std::initializer_list<int> ids) const {
    std::vector<Param> codes;
    for (int id : ids) codes.push_back(Code(SelectedText(m_c, id, kMaxCodeLength)));
    return codes;
}

bool RecordBrowser::FillList(int target, const char* sql, std::initializer_list<int> params,
                             const Choice& choice) {
    Statement stmt(m_db);
    if (!stmt.ok()) return false;
    m_c.ResetContent(target);
    TextColumn& code = stmt.BindTextColumn(1, kCodeSize);
    const bool executed = stmt.Run(sql, SelectedCodes(params));
    std::vector<std::string> codes;
    if (!executed) {
        ReportError(stmt.Diagnostic());
    } else {
        while (stmt.Fetch()) codes.push_back(code.str());
    }
    stmt.CloseCursor();
    m_c.AddStrings(target, codes);
    if (codes.empty()) {
        ClearBrowser();
        return false;
    }
    Select(target, choice);
    return true;
}

void RecordBrowser::FillSelectors() {
    if (m_m.m_bStationFirst) {
        if (FillList(IDC_STATION, "SELECT DISTINCT STA FROM CALIBRATION", {},
                     {&m_m.m_strStation, Search::FromFirst, false}))
            OnSelchangeStation();
    } else {
        if (FillList(IDC_NETWORK, "SELECT DISTINCT NETWORK FROM CALIBRATION", {},
                     {&m_m.m_strNetwork, Search::FromFirst, false}))
            OnSelchangeNetwork();
    }
}

void RecordBrowser::OnSelchangeStation() {
    if (m_m.m_bStationFirst) {
        if (FillList(IDC_NETWORK, "SELECT DISTINCT NETWORK FROM CALIBRATION WHERE STA=?;",
                     {IDC_STATION}, {&m_m.m_strNetwork, Search::FromFirst, false}))
            OnSelchangeNetwork();
    } else {
        if (FillList(IDC_CHANNEL,
                     "SELECT DISTINCT CHAN FROM CALIBRATION WHERE STA=? AND NETWORK=?;",
                     {IDC_STATION, IDC_NETWORK}, {&m_m.m_strChannel, Search::FromSecond, true}))
            OnSelchangeChannel();
    }
}

void RecordBrowser::OnSelchangeNetwork() {
    if (m_m.m_bStationFirst) {
        if (FillList(IDC_CHANNEL,
                     "SELECT DISTINCT CHAN FROM CALIBRATION WHERE NETWORK=? AND STA=?;",
                     {IDC_NETWORK, IDC_STATION}, {&m_m.m_strChannel, Search::FromFirst, true}))
            OnSelchangeChannel();
    } else {
        if (FillList(IDC_STATION, "SELECT DISTINCT STA FROM CALIBRATION WHERE NETWORK=?;",
                     {IDC_NETWORK}, {&m_m.m_strStation, Search::FromFirst, true}))
            OnSelchangeStation();
    }
}

void RecordBrowser::OnSelchangeChannel() {
    if (FillList(IDC_LOCATION,
                 "SELECT DISTINCT LOCATION FROM CALIBRATION WHERE STA=? AND NETWORK=? AND "
                 "CHAN=?;",
                 {IDC_STATION, IDC_NETWORK, IDC_CHANNEL},
                 {&m_m.m_strLocation, Search::FromFirst, true}))
        OnSelchangeLocation();
}

void RecordBrowser::OnSelchangeLocation() {
    Statement stmt(m_db);
    if (!stmt.ok()) return;
    m_c.ResetContent(IDC_TIME);
    TimestampColumn& start = stmt.BindTimestampColumn(1);
    TimestampColumn& end = stmt.BindTimestampColumn(2);
    const bool executed = stmt.Run(
        "SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE STA=? AND NETWORK=? AND "
        "CHAN=? AND LOCATION=? ORDER BY STARTDATE DESC;",
        SelectedCodes({IDC_STATION, IDC_NETWORK, IDC_CHANNEL, IDC_LOCATION}));
    int added = 0;
    if (!executed) {
        ReportError(stmt.Diagnostic());
    } else {
        while (stmt.Fetch()) {
            std::string entry = FormatTimestamp(start.value);
            if (!end.isNull()) entry += " / " + FormatTimestamp(end.value);
            m_c.AddString(IDC_TIME, entry);
            ++added;
        }
    }
    stmt.CloseCursor();
    if (added == 0) {
        ClearBrowser();
        return;
    }
    Select(IDC_TIME, {&m_m.m_strTime, Search::FromFirst, false});
    OnSelchangeTime();
}

void RecordBrowser::OnSelchangeTime() {
    SQLSMALLINT sensUnit = 0;
    SQLSMALLINT freqUnit = 0;
    {
        Statement stmt(m_db);
        if (!stmt.ok()) return;
        TextColumn& text = stmt.BindTextColumn(1, kResponseTextSize);
        DoubleColumn& sens = stmt.BindDoubleColumn(2);
        ShortColumn& idSens = stmt.BindShortColumn(3);
        DoubleColumn& freq = stmt.BindDoubleColumn(4);
        ShortColumn& idFreq = stmt.BindShortColumn(5);
        std::vector<Param> values =
            SelectedCodes({IDC_STATION, IDC_NETWORK, IDC_CHANNEL, IDC_LOCATION});
        values.push_back(Timestamp(ParseTimestamp(SelectedText(m_c, IDC_TIME, std::string::npos))));
        const bool executed =
            stmt.Run(m_m.m_bViewSac
                         ? "SELECT SAC,SENS,ID_SENS,FREQ,ID_FREQ FROM CALIBRATION WHERE STA=? AND "
                           "NETWORK=? AND CHAN=? AND LOCATION=? AND STARTDATE=?;"
                         : "SELECT FAP,SENS,ID_SENS,FREQ,ID_FREQ FROM CALIBRATION WHERE STA=? AND "
                           "NETWORK=? AND CHAN=? AND LOCATION=? AND STARTDATE=?;",
                     values);
        bool shown = false;
        if (!executed) {
            ReportError(stmt.Diagnostic());
        } else if (stmt.Fetch()) {
            // A NULL text leaves the buffer empty, a NULL number leaves it 0.
            m_c.SetDlgItemText(IDC_STORED_TEXT, ShownStoredText(text.str()));
            m_c.SetDlgItemText(IDC_SENS, FormatNumber("%lg", sens.value));
            m_c.SetDlgItemText(IDC_FREQ, FormatNumber("%lg", freq.value));
            sensUnit = idSens.value;
            freqUnit = idFreq.value;
            shown = true;
        }
        stmt.CloseCursor();
        if (!shown) {
            ClearBrowser();
            return;
        }
    }
    LookUpUnit("ID_SENS", "SELECT SENS_UNITS FROM ID_SENS WHERE ID_SENS=?;", sensUnit,
               IDC_SENS_LABEL, "SENS");
    LookUpUnit("ID_FREQ", "SELECT FREQ_UNITS FROM ID_FREQ WHERE ID_FREQ=?", freqUnit,
               IDC_FREQ_LABEL, "FREQ");
    m_m.m_bRestoreSelection = false;
}

void RecordBrowser::LookUpUnit(const char* table, const char* sql, SQLSMALLINT code, int label,
                               const char* name) {
    if (!m_db.TableExists(table)) return;
    Statement stmt(m_db);
    if (!stmt.ok()) return;
    TextColumn& unit = stmt.BindTextColumn(1, kNameSize);
    if (!stmt.Run(sql, {Short(code)})) {
        ReportError(stmt.Diagnostic());
    } else if (stmt.Fetch()) {
        m_c.SetDlgItemText(label, std::string(name) + " (" + unit.str() + ")");
        m_c.ShowItem(label, true);
    }
    stmt.CloseCursor();
}

}  // namespace veskarin
