#pragma once
// The date editor: a stored row picked by network, station, channel, location and interval,
// whose STARTDATE and ENDDATE the operator retypes; "Применить" writes them, an empty end
// making the row valid until now.  The editor works on the main window's open connection.

#include <sqltypes.h>

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "browse/selector_controls.h"
#include "db/connection.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "resources/templates.h"

namespace veskarin {

inline constexpr const char* kDateSavingCaption = TrNoop("Сохранение...");
inline constexpr const char* kDateChangedText = TrNoop("Дата изменена!");
inline constexpr const char* kApplyAllocError = "[OnBnApply] Alloc statement error";
inline constexpr const char* kApplyExecuteError = "[OnBnApply] Execute statement error:\r\n";

// The lists that keep their entries sorted: all of them.
std::set<int> DateEditorSortedLists();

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

// Writes the new start and end (end empty: NULL) into the row of the four codes whose start
// is `oldStart`, every value a parameter.  The texts are the dashed forms.  Shows the outcome.
ApplyOutcome ApplyDates(const DbConnection& db, std::string_view network, std::string_view station,
                        std::string_view channel, std::string_view location,
                        std::string_view oldStart, std::string_view newStart,
                        std::string_view newEnd);

// The editor's cascade and commands on its controls.  The dialog class derives from it and
// hands over its controls.
class DateEditor {
public:
    DateEditor(const DbConnection& db, std::string station, std::string channel,
               std::string network, std::string location)
        : m_strStation(std::move(station)),
          m_strChannel(std::move(channel)),
          m_strNetwork(std::move(network)),
          m_strLocation(std::move(location)),
          m_db(db) {}
    virtual ~DateEditor() = default;

    // What the dialog's initialisation does after the default one.
    void InitSelectors();
    void OnSelchangeStation();
    void OnSelchangeNetwork();
    void OnSelchangeChannel();
    void OnSelchangeLocation();
    void OnSelchangeInterval();
    void OnApply();

    std::string m_strStation, m_strChannel, m_strNetwork, m_strLocation;
    bool m_bSelectFirst = false;

protected:
    virtual SelectorControls& Controls() = 0;

private:
    // The driver's message when the last list query failed to run, else empty.
    std::string m_lastFailure;
    // Empties `target`, fills it from the statement (nothing when it fails) and selects.
    bool FillCodes(int target, const char* sql, std::initializer_list<std::string> params,
                   const std::string& remembered);
    void Select(int target, const std::string& remembered);

    const DbConnection& m_db;
};

}  // namespace veskarin
