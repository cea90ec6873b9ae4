#include "browse/date_editor.h"

#include <vector>

#include "browse/record_browser.h"
#include "db/channel_lock.h"
#include "db/statement.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/interval_rules.h"

namespace veskarin {

namespace {

constexpr std::size_t kEditLength = 63;
constexpr std::size_t kEntryLength = 127;

std::string Cut(std::string text, std::size_t n) {
    if (text.size() > n) text.resize(n);
    return text;
}

// A date the editor cannot read, in the words every time text of the program is refused with.
std::string ApplyRefusal(std::string_view which, std::string_view text) {
    return UnreadableTimeText(Tr(which), text);
}

// Whether the change met the table's key: the only constraint a change of a row's dates can
// break is that no two rows of a channel share a start.
bool IsTakenStart(const DbConnection& db, const DiagnosticRecord& failure) {
    return ClassifyFailure(failure, db.Dialect()) == FailureKind::Constraint;
}

ApplyResult Told(ApplyOutcome outcome, std::string text) {
    return {outcome, {Notice{std::move(text), kDateSavingCaption, NoticeKind::Warning}}};
}

}  // namespace

std::string DateEditorEntry(const SQL_TIMESTAMP_STRUCT& start,
                            const std::optional<SQL_TIMESTAMP_STRUCT>& end) {
    return FormatIntervalEntry(start, end);
}

namespace {

// The intervals of the channel's rows but the one of start `old`, and whether that one is
// there; false with the failure when the query fails.
bool OtherIntervals(const DbConnection& db, const ChannelId& id, const SQL_TIMESTAMP_STRUCT& old,
                    std::vector<Interval>& others, bool& found, DiagnosticRecord& failure) {
    Statement stmt(db);
    if (!stmt.ok()) {
        failure = FailureOf(db);
        return false;
    }
    TimestampColumn& start = stmt.BindTimestampColumn(1);
    TimestampColumn& end = stmt.BindTimestampColumn(2);
    if (!stmt.Run("SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE NETWORK=? AND STA=? AND "
                  "CHAN=? AND LOCATION=? ORDER BY STARTDATE;",
                  {Code(id.network), Code(id.station), Code(id.channel), Code(id.location)})) {
        failure = stmt.Failure();
        return false;
    }
    others.clear();
    found = false;
    while (stmt.Fetch()) {
        Interval row{start.value, std::nullopt};
        if (!end.isNull()) row.end = end.value;
        if (CompareTimes(row.start, old) == 0)
            found = true;
        else
            others.push_back(row);
    }
    return true;
}

}  // namespace

ApplyResult ApplyDates(DbConnection& db, const ChannelId& id, std::string_view oldStart,
                       std::string_view newStart, std::string_view newEnd) {
    if (!Statement(db).ok()) return Told(ApplyOutcome::NotAllocated, kApplyAllocError);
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
    if (!refusal.empty()) return Told(ApplyOutcome::Refused, refusal);
    Interval changed{*start, std::nullopt};
    if (withEnd) changed.end = *end;
    if (IsReversed(changed)) return Told(ApplyOutcome::Refused, ReversedRefusal(changed));

    std::vector<Param> values{Timestamp(*start)};
    if (withEnd) values.push_back(Timestamp(*end));
    for (const std::string& code : {id.station, id.channel, id.network, id.location})
        values.push_back(Code(code));
    values.push_back(Timestamp(*old));
    // The channel's other rows are read and the row changed in one unit under the channel's
    // lock, so no other writer slips a row between the check and the change.
    bool executed = false;
    long changedRows = 0;
    std::string diagnostic;
    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(
        db, ChannelKey{id.network, id.location, id.station, id.channel},
        [&](DiagnosticRecord& f) {
            executed = false;
            diagnostic.clear();
            refusal.clear();
            std::vector<Interval> others;
            bool found = false;
            if (!OtherIntervals(db, id, *old, others, found, f)) return false;
            // Without the row the statement changes nothing and the editor says so.
            if (found) refusal = RefusalOf(others, changed);
            if (!refusal.empty()) return false;
            Statement stmt(db);
            executed = stmt.Run(
                withEnd ? "UPDATE CALIBRATION SET STARTDATE=?,ENDDATE=? WHERE STA=? AND CHAN=? AND "
                          "NETWORK=? AND LOCATION=? AND STARTDATE=?;"
                        : "UPDATE CALIBRATION SET STARTDATE=?,ENDDATE=NULL WHERE STA=? AND CHAN=? "
                          "AND NETWORK=? AND LOCATION=? AND STARTDATE=?;",
                values);
            if (!executed) {
                diagnostic = stmt.Diagnostic();
                f = stmt.Failure();
                return false;
            }
            changedRows = stmt.RowCount();
            return true;
        },
        failure);
    if (!refusal.empty()) return Told(ApplyOutcome::Refused, refusal);
    // A row the rule lets pass (an older program's row that ends where it starts) may still
    // hold the new start.
    if (!ok && IsTakenStart(db, failure))
        return Told(ApplyOutcome::Failed,
                    Tr("У канала уже есть запись, начинающаяся") + " " + FormatTimestamp(*start));
    // A row lock not granted in time is a busy database, as the channel's lock is.
    if (!ok && !executed && !diagnostic.empty() &&
        ClassifyFailure(failure, db.Dialect()) != FailureKind::Busy)
        return Told(ApplyOutcome::Failed, std::string(kApplyExecuteError) + diagnostic);
    if (!ok)
        return Told(ApplyOutcome::Failed,
                    std::string(kApplyExecuteError) + LockedWriteFailureText(db, failure));
    // Unchanged dates count as no change on some servers: the row is looked for by its old
    // start, which it still has then.
    if (changedRows == 0 &&
        !CalibrationRowExists(db, id.network, id.station, id.channel, id.location, *old))
        return Told(ApplyOutcome::NoSuchRow, kNoSuchRowText);
    return Told(ApplyOutcome::Changed, kDateChangedText);
}

void DateEditor::Select(Selector& target, const std::string& remembered) {
    if (m_selectFirst) {
        target.Select(0);
        return;
    }
    target.Select(FindPrefix(target.entries, 0, remembered));
}

bool DateEditor::FillCodes(Selector& target, const char* sql,
                           std::initializer_list<std::string> params,
                           const std::string& remembered) {
    Statement stmt(m_db);
    if (!stmt.ok()) return false;
    TextColumn& code = stmt.BindTextColumn(1, kCodeSize);
    std::vector<Param> values;
    for (const std::string& value : params) values.push_back(Code(value));
    const bool executed = stmt.Run(sql, values);
    // A failed statement is not reported here: it leaves the list empty.
    m_lastFailure.reset();
    if (!executed) m_lastFailure = stmt.Failure();
    std::vector<std::string> codes;
    if (executed)
        while (stmt.Fetch()) codes.push_back(code.str());
    stmt.CloseCursor();
    target.Fill(std::move(codes), true);
    Select(target, remembered);
    return true;
}

Notices DateEditor::Open() {
    const ChannelId& r = m_remembered;
    if (r.station.empty() || r.channel.empty() || r.network.empty() || r.location.empty())
        m_selectFirst = true;
    // An editor that opens empty because the database did not answer says why once, so the
    // operator does not take it for an empty table (a lost connection, say).
    if (!FillCodes(m_view.station, "SELECT DISTINCT STA FROM CALIBRATION;", {},
                   m_remembered.station)) {
        const DiagnosticRecord why = FailureOf(m_db);
        if (why.text.empty())
            return {Notice{Tr("Нет подключения к базе данных"), kUnknownErrorCaption,
                           NoticeKind::Warning}};
        return {FailureNotice(m_db, why)};
    }
    Notices notices;
    if (m_lastFailure) notices.push_back(FailureNotice(m_db, *m_lastFailure));
    OnStation();
    return notices;
}

void DateEditor::OnStation() {
    m_remembered.station = m_view.station.SelectedCode();
    if (FillCodes(m_view.network, "SELECT DISTINCT NETWORK FROM CALIBRATION WHERE STA=?;",
                  {m_remembered.station}, m_remembered.network))
        OnNetwork();
}

void DateEditor::OnNetwork() {
    m_remembered.station = m_view.station.SelectedCode();
    m_remembered.network = m_view.network.SelectedCode();
    if (FillCodes(m_view.channel,
                  "SELECT DISTINCT CHAN FROM CALIBRATION WHERE STA=? AND NETWORK=?;",
                  {m_remembered.station, m_remembered.network}, m_remembered.channel))
        OnChannel();
}

void DateEditor::OnChannel() {
    m_remembered.station = m_view.station.SelectedCode();
    m_remembered.network = m_view.network.SelectedCode();
    m_remembered.channel = m_view.channel.SelectedCode();
    // Without a statement the location list keeps its entries and the cascade goes on.
    if (!FillCodes(m_view.location,
                   "SELECT DISTINCT LOCATION FROM CALIBRATION WHERE NETWORK=? AND STA=? AND "
                   "CHAN=?;",
                   {m_remembered.network, m_remembered.station, m_remembered.channel},
                   m_remembered.location))
        Select(m_view.location, m_remembered.location);
    OnLocation();
}

void DateEditor::OnLocation() {
    DateEditorView& v = m_view;
    m_remembered.station = v.station.SelectedCode();
    m_remembered.network = v.network.SelectedCode();
    m_remembered.channel = v.channel.SelectedCode();
    m_remembered.location = v.location.SelectedCode();
    Statement stmt(m_db);
    if (!stmt.ok()) return;
    TimestampColumn& start = stmt.BindTimestampColumn(1);
    TimestampColumn& end = stmt.BindTimestampColumn(2);
    const ChannelId& r = m_remembered;
    const bool executed = stmt.Run(
        "SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE NETWORK=? AND STA=? AND "
        "CHAN=? AND LOCATION=? ORDER BY STARTDATE DESC;",
        {Code(r.network), Code(r.station), Code(r.channel), Code(r.location)});
    std::vector<std::string> entries;
    if (executed) {
        while (stmt.Fetch()) {
            std::optional<SQL_TIMESTAMP_STRUCT> to;
            if (!end.isNull()) to = end.value;
            entries.push_back(DateEditorEntry(start.value, to));
        }
    }
    stmt.CloseCursor();
    v.intervals.Fill(std::move(entries), true);
    if (!v.intervals.entries.empty()) {
        v.intervals.Select(0);
        OnInterval();
        m_selectFirst = true;
    }
}

void DateEditor::OnInterval() {
    const std::string entry = m_view.intervals.Selected(kEntryLength);
    const IntervalText interval = SplitIntervalText(entry);
    const bool open = !interval.end || EndsOpenInterval(entry);
    m_view.start = interval.start;
    m_view.end = open ? std::string() : *interval.end;
    ++m_view.dateWrites;
}

ApplyResult DateEditor::Apply() {
    DateEditorView& v = m_view;
    if (v.intervals.selected < 0) return {};
    const std::string newStart = DashedDateText(Cut(v.start, kEditLength));
    const std::string newEnd = DashedDateText(Cut(v.end, kEditLength));
    const ChannelId id{v.network.SelectedCode(), v.station.SelectedCode(),
                       v.location.SelectedCode(), v.channel.SelectedCode()};
    const std::string entry = v.intervals.Selected(kEntryLength);
    const std::string oldStart = DashedDateText(SplitIntervalText(entry).start);
    ApplyResult result = ApplyDates(m_db, id, oldStart, newStart, newEnd);
    if (result.outcome != ApplyOutcome::Changed) return result;
    const int found = FindPrefix(v.station.entries, 0, m_remembered.station);
    if (found >= 0) v.station.Select(found);
    v.intervals.Clear();
    OnStation();
    return result;
}

}  // namespace veskarin
