#include "browse/date_editor.h"

#include <vector>

#include "browse/record_browser.h"
#include "db/statement.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "platform/message_box.h"

namespace veskarin {

namespace {

constexpr std::size_t kEditLength = 63;
constexpr std::size_t kEntryLength = 127;

std::string Cut(std::string text, std::size_t n) {
    if (text.size() > n) text.resize(n);
    return text;
}

std::string ApplyRefusal(std::string_view which, std::string_view text) {
    return std::string(kApplyExecuteError) + Tr("Не удаётся прочитать ") + Tr(which) + " \"" +
           std::string(text) + "\": " + Tr("ожидается гггг.ММ.дд чч:мм:сс");
}

}  // namespace

std::set<int> DateEditorSortedLists() {
    return {IDC_DE_INTERVALS, IDC_DE_NETWORK, IDC_DE_STATION, IDC_DE_CHANNEL, IDC_DE_LOCATION};
}

std::string DateEditorEntry(const SQL_TIMESTAMP_STRUCT& start,
                            const std::optional<SQL_TIMESTAMP_STRUCT>& end) {
    return FormatIntervalEntry(start, end);
}

ApplyOutcome ApplyDates(const DbConnection& db, std::string_view network, std::string_view station,
                        std::string_view channel, std::string_view location,
                        std::string_view oldStart, std::string_view newStart,
                        std::string_view newEnd) {
    Statement stmt(db);
    if (!stmt.ok()) {
        db.Boxes().MessageBox(kApplyAllocError, kDateSavingCaption, MB_ICONEXCLAMATION);
        return ApplyOutcome::NotAllocated;
    }
    // The dates are read here, in the form the databases read yyyy-mm-dd hh:mm:ss, and bound
    // as timestamps: a text no database would take never reaches the row.
    const auto start = ReadDashedTimestamp(newStart);
    const bool withEnd = !newEnd.empty();
    const auto end = withEnd ? ReadDashedTimestamp(newEnd) : std::nullopt;
    const auto old = ReadDashedTimestamp(oldStart);
    std::string refusal;
    if (!start)
        refusal = ApplyRefusal("STARTDATE", newStart);
    else if (withEnd && !end)
        refusal = ApplyRefusal("ENDDATE", newEnd);
    else if (!old)
        refusal = ApplyRefusal(TrNoop("прежнее STARTDATE"), oldStart);
    if (!refusal.empty()) {
        db.Boxes().MessageBox(refusal, kDateSavingCaption, MB_ICONEXCLAMATION);
        return ApplyOutcome::Refused;
    }
    std::vector<Param> values{Timestamp(*start)};
    if (withEnd) values.push_back(Timestamp(*end));
    for (std::string_view code : {station, channel, network, location})
        values.push_back(Code(code));
    values.push_back(Timestamp(*old));
    const bool executed = stmt.Run(
        withEnd ? "UPDATE CALIBRATION SET STARTDATE=?,ENDDATE=? WHERE STA=? AND CHAN=? AND "
                  "NETWORK=? AND LOCATION=? AND STARTDATE=?;"
                : "UPDATE CALIBRATION SET STARTDATE=?,ENDDATE=NULL WHERE STA=? AND CHAN=? AND "
                  "NETWORK=? AND LOCATION=? AND STARTDATE=?;",
        values);
    const std::string diagnostic = executed ? std::string() : stmt.Diagnostic();
    if (!executed) {
        db.Boxes().MessageBox(std::string(kApplyExecuteError) + diagnostic, kDateSavingCaption,
                              MB_ICONEXCLAMATION);
        return ApplyOutcome::Failed;
    }
    // Unchanged dates count as no change on some servers: the row is looked for by its old
    // start, which it still has then.
    if (stmt.RowCount() == 0 &&
        !CalibrationRowExists(db, network, station, channel, location, *old)) {
        db.Boxes().MessageBox(kNoSuchRowText, kDateSavingCaption, MB_ICONEXCLAMATION);
        return ApplyOutcome::NoSuchRow;
    }
    db.Boxes().MessageBox(kDateChangedText, kDateSavingCaption, MB_ICONEXCLAMATION);
    return ApplyOutcome::Changed;
}

void DateEditor::Select(int target, const std::string& remembered) {
    SelectorControls& c = Controls();
    if (m_bSelectFirst) {
        c.SetCurSel(target, 0);
        return;
    }
    c.SetCurSel(target, FindPrefix(c, target, 0, remembered));
}

bool DateEditor::FillCodes(int target, const char* sql, std::initializer_list<std::string> params,
                           const std::string& remembered) {
    SelectorControls& c = Controls();
    Statement stmt(m_db);
    if (!stmt.ok()) return false;
    TextColumn& code = stmt.BindTextColumn(1, kCodeSize);
    std::vector<Param> values;
    for (const std::string& value : params) values.push_back(Code(value));
    const bool executed = stmt.Run(sql, values);
    c.ResetContent(target);
    // A failed statement is not reported here: it leaves the list empty.
    m_lastFailure = executed ? std::string() : stmt.Diagnostic();
    std::vector<std::string> codes;
    if (executed)
        while (stmt.Fetch()) codes.push_back(code.str());
    stmt.CloseCursor();
    c.AddStrings(target, codes);
    Select(target, remembered);
    return true;
}

void DateEditor::InitSelectors() {
    if (m_strStation.empty() || m_strChannel.empty() || m_strNetwork.empty() ||
        m_strLocation.empty())
        m_bSelectFirst = true;
    // An editor that opens empty because the database did not answer says why once, so the
    // operator does not take it for an empty table (a lost connection, say).
    if (!FillCodes(IDC_DE_STATION, "SELECT DISTINCT STA FROM CALIBRATION;", {}, m_strStation)) {
        const std::string why = DiagnosticOf(m_db);
        m_db.Boxes().MessageBox(why.empty() ? Tr("Нет подключения к базе данных") : why,
                                kUnknownErrorCaption, MB_ICONEXCLAMATION);
        return;
    }
    if (!m_lastFailure.empty())
        m_db.Boxes().MessageBox(m_lastFailure, kUnknownErrorCaption, MB_ICONEXCLAMATION);
    OnSelchangeStation();
}

void DateEditor::OnSelchangeStation() {
    m_strStation = SelectedText(Controls(), IDC_DE_STATION, kMaxCodeLength);
    if (FillCodes(IDC_DE_NETWORK, "SELECT DISTINCT NETWORK FROM CALIBRATION WHERE STA=?;",
                  {m_strStation}, m_strNetwork))
        OnSelchangeNetwork();
}

void DateEditor::OnSelchangeNetwork() {
    m_strStation = SelectedText(Controls(), IDC_DE_STATION, kMaxCodeLength);
    m_strNetwork = SelectedText(Controls(), IDC_DE_NETWORK, kMaxCodeLength);
    if (FillCodes(IDC_DE_CHANNEL,
                  "SELECT DISTINCT CHAN FROM CALIBRATION WHERE STA=? AND NETWORK=?;",
                  {m_strStation, m_strNetwork}, m_strChannel))
        OnSelchangeChannel();
}

void DateEditor::OnSelchangeChannel() {
    m_strStation = SelectedText(Controls(), IDC_DE_STATION, kMaxCodeLength);
    m_strNetwork = SelectedText(Controls(), IDC_DE_NETWORK, kMaxCodeLength);
    m_strChannel = SelectedText(Controls(), IDC_DE_CHANNEL, kMaxCodeLength);
    // Without a statement the location list keeps its entries and the cascade goes on.
    if (!FillCodes(IDC_DE_LOCATION,
                   "SELECT DISTINCT LOCATION FROM CALIBRATION WHERE NETWORK=? AND STA=? AND "
                   "CHAN=?;",
                   {m_strNetwork, m_strStation, m_strChannel}, m_strLocation))
        Select(IDC_DE_LOCATION, m_strLocation);
    OnSelchangeLocation();
}

void DateEditor::OnSelchangeLocation() {
    SelectorControls& c = Controls();
    m_strStation = SelectedText(c, IDC_DE_STATION, kMaxCodeLength);
    m_strNetwork = SelectedText(c, IDC_DE_NETWORK, kMaxCodeLength);
    m_strChannel = SelectedText(c, IDC_DE_CHANNEL, kMaxCodeLength);
    m_strLocation = SelectedText(c, IDC_DE_LOCATION, kMaxCodeLength);
    Statement stmt(m_db);
    if (!stmt.ok()) return;
    TimestampColumn& start = stmt.BindTimestampColumn(1);
    TimestampColumn& end = stmt.BindTimestampColumn(2);
    const bool executed = stmt.Run(
        "SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE NETWORK=? AND STA=? AND "
        "CHAN=? AND LOCATION=? ORDER BY STARTDATE DESC;",
        {Code(m_strNetwork), Code(m_strStation), Code(m_strChannel), Code(m_strLocation)});
    c.ResetContent(IDC_DE_INTERVALS);
    if (executed) {
        while (stmt.Fetch()) {
            std::optional<SQL_TIMESTAMP_STRUCT> to;
            if (!end.isNull()) to = end.value;
            c.AddString(IDC_DE_INTERVALS, DateEditorEntry(start.value, to));
        }
    }
    stmt.CloseCursor();
    if (c.GetCount(IDC_DE_INTERVALS) > 0) {
        c.SetCurSel(IDC_DE_INTERVALS, 0);
        OnSelchangeInterval();
        m_bSelectFirst = true;
    }
}

void DateEditor::OnSelchangeInterval() {
    SelectorControls& c = Controls();
    const std::string entry = SelectedText(c, IDC_DE_INTERVALS, kEntryLength);
    const IntervalText interval = SplitIntervalText(entry);
    const bool open = !interval.end || entry.ends_with(kOpenIntervalSuffix);
    c.SetDlgItemText(IDC_DE_START, interval.start);
    c.SetDlgItemText(IDC_DE_END, open ? std::string() : *interval.end);
}

void DateEditor::OnApply() {
    SelectorControls& c = Controls();
    if (c.GetCurSel(IDC_DE_INTERVALS) < 0) return;
    const std::string newStart = DashedDateText(Cut(c.GetDlgItemText(IDC_DE_START), kEditLength));
    const std::string newEnd = DashedDateText(Cut(c.GetDlgItemText(IDC_DE_END), kEditLength));
    const std::string network = SelectedText(c, IDC_DE_NETWORK, kMaxCodeLength);
    const std::string station = SelectedText(c, IDC_DE_STATION, kMaxCodeLength);
    const std::string channel = SelectedText(c, IDC_DE_CHANNEL, kMaxCodeLength);
    const std::string location = SelectedText(c, IDC_DE_LOCATION, kMaxCodeLength);
    const std::string entry = SelectedText(c, IDC_DE_INTERVALS, kEntryLength);
    const std::string oldStart = DashedDateText(SplitIntervalText(entry).start);
    if (ApplyDates(m_db, network, station, channel, location, oldStart, newStart, newEnd) !=
        ApplyOutcome::Changed)
        return;
    const int found = FindPrefix(c, IDC_DE_STATION, 0, m_strStation);
    if (found >= 0) c.SetCurSel(IDC_DE_STATION, found);
    c.ResetContent(IDC_DE_INTERVALS);
    OnSelchangeStation();
}

}  // namespace veskarin
