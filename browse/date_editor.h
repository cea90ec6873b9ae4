#pragma once
// The date editor: a stored row picked by network, station, channel, location and interval,
// whose STARTDATE and ENDDATE the operator retypes; "Применить" writes them, an empty end
// making the row valid until now.  The editor keeps its state as values (the selectors and
// the two dates); each step changes them and returns what the operator must be told.

#include <sqltypes.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "browse/selector.h"
#include "db/connection.h"
#include "formats/notice.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "model/channel_id.h"

namespace veskarin {

inline constexpr const char* kDateSavingCaption = TrNoop("Сохранение...");
inline constexpr const char* kDateChangedText = TrNoop("Дата изменена!");
inline constexpr const char* kApplyAllocError = "[OnBnApply] Alloc statement error";
inline constexpr const char* kApplyExecuteError = "[OnBnApply] Execute statement error:\r\n";

// The entries of the editor's interval list for a row.
std::string DateEditorEntry(const SQL_TIMESTAMP_STRUCT& start,
                            const std::optional<SQL_TIMESTAMP_STRUCT>& end);

enum class ApplyOutcome {
    NothingSelected,  // no interval selected: nothing happens
    NotAllocated,     // "[OnBnApply] Alloc statement error"
    Refused,          // a date the program cannot read; the row is unchanged
    Failed,           // the driver refused; the row is unchanged
    NoSuchRow,        // no row of that start: "Нет такой записи"
    Changed,          // "Дата изменена!"
};

struct ApplyResult {
    ApplyOutcome outcome = ApplyOutcome::NothingSelected;
    Notices notices;
};

// Writes the new start and end (end empty: NULL) into the row of `id` whose start is
// `oldStart`, every value a parameter, in one unit under the channel's lock.  The texts are
// the dashed forms.  Refused, with nothing changed, when the row would end at or before its
// start or overlap another row of the channel (an open row reaching to the end of time).
ApplyResult ApplyDates(DbConnection& db, const ChannelId& id, std::string_view oldStart,
                       std::string_view newStart, std::string_view newEnd);

// What the editor shows: the four code lists, the intervals (sorted) and the two dates.
struct DateEditorView {
    Selector network, station, channel, location, intervals;
    std::string start, end;   // the edits; the window reads back what the operator typed
    unsigned dateWrites = 0;  // counts the changes of the two dates
};

// The editor's cascade and "Применить" on its view.
class DateEditor {
public:
    // Opens at the codes the main window shows.
    DateEditor(DbConnection& db, ChannelId shown) : m_remembered(std::move(shown)), m_db(db) {}

    // What the dialog's initialisation does.
    Notices Open();
    // The operator's choice in a selector (already in View()).
    void OnStation();
    void OnNetwork();
    void OnChannel();
    void OnLocation();
    void OnInterval();
    // Writes the dates of View().start and View().end into the selected interval's row and,
    // when they are changed, refills the lists; nothing happens without a selected interval.
    ApplyResult Apply();

    DateEditorView& View() { return m_view; }
    const DateEditorView& View() const { return m_view; }
    // The codes last chosen, which the lists select again after a refill.
    const ChannelId& Remembered() const { return m_remembered; }
    bool SelectsFirst() const { return m_selectFirst; }

private:
    // Empties `target`, fills it from the statement (nothing when it fails) and selects.
    // False, with nothing changed, when no statement could be had.
    bool FillCodes(Selector& target, const char* sql, std::initializer_list<std::string> params,
                   const std::string& remembered);
    void Select(Selector& target, const std::string& remembered);

    ChannelId m_remembered;
    bool m_selectFirst = false;
    DateEditorView m_view;
    // The driver's record when the last list query failed to run, else none.
    std::optional<DiagnosticRecord> m_lastFailure;
    DbConnection& m_db;
};

}  // namespace veskarin
