#pragma once
// Deleting the row the record browser shows, or emptying only its text column of the
// current view (SAC or FAP): two questions decide which, one statement does it, and the
// browser is refilled with the same codes remembered.

#include <sqltypes.h>

#include <optional>
#include <string>

#include "browse/record_browser.h"
#include "db/connection.h"
#include "formats/translate.h"

namespace veskarin {

inline constexpr const char* kDeleteCaption = TrNoop("Удаление из базы");

// The row named by the browser's selections.
struct DeleteTarget {
    std::string station, network, channel, location;  // at most 7 characters each
    std::optional<SQL_TIMESTAMP_STRUCT> start;        // none when no interval is selected
};

// The target as the panel's selections give it.
DeleteTarget DeleteTargetOf(const SelectorControls& controls);

enum class DeleteChoice { Row, ClearSac, ClearFap };

enum class DeleteOutcome {
    NothingSelected,  // no interval selected: refused with a message, nothing asked
    Declined,         // the questions ended the command
    NotAllocated,     // no statement could be had
    Failed,           // the statement failed; the driver's message was shown
    NoSuchRow,        // no row of that key: "Нет такой записи" was shown
    Done,             // "Запись успешно удалена!" was shown
};

// The statement of the choice; it matches one row by station, network, channel, location and
// start, whose parameters come in this order.
const char* DeleteStatement(DeleteChoice choice);

// Runs the statement of `choice` on the target and shows the outcome.
DeleteOutcome DeleteOrClear(const DbConnection& db, const DeleteTarget& target,
                            DeleteChoice choice);

// The whole command on the panel: asks the questions, runs the statement and, after success,
// remembers the four codes and refills the browser.
DeleteOutcome DeleteShownRow(const DbConnection& db, SelectorControls& controls,
                             BrowserMemory memory);

}  // namespace veskarin
