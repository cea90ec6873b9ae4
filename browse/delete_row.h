#pragma once
// Deleting the row the record browser shows, or emptying only its text column of the
// current view (SAC or FAP): two questions decide which, one statement does it, and the
// browser is refilled with the same codes remembered.

#include <sqltypes.h>

#include <functional>
#include <optional>
#include <string>

#include "browse/record_browser.h"
#include "db/connection.h"
#include "formats/notice.h"
#include "formats/translate.h"
#include "model/channel_id.h"

namespace veskarin {

inline constexpr const char* kDeleteCaption = TrNoop("Удаление из базы");

// The row named by the browser's selections.
struct DeleteTarget {
    ChannelId channel;                          // at most 7 characters each
    std::optional<SQL_TIMESTAMP_STRUCT> start;  // none when no interval is selected
};

// The target as the browser's selections give it.
DeleteTarget DeleteTargetOf(const BrowserView& view);

enum class DeleteChoice { Row, ClearSac, ClearFap };

enum class DeleteOutcome {
    NothingSelected,  // no interval selected: refused with a message, nothing asked
    Declined,         // the questions ended the command
    NotAllocated,     // no statement could be had
    Failed,           // the statement failed; the driver's message is told
    NoSuchRow,        // no row of that key: "Нет такой записи"
    Done,             // "Запись успешно удалена!"
};

struct DeleteResult {
    DeleteOutcome outcome = DeleteOutcome::NothingSelected;
    Notices notices;  // in the order they arose, those of the refilled browser last
};

// The statement of the choice; it matches one row by station, network, channel, location and
// start, whose parameters come in this order.
const char* DeleteStatement(DeleteChoice choice);

// Runs the statement of `choice` on the target, in one unit under the channel's lock.
DeleteResult DeleteOrClear(DbConnection& db, const DeleteTarget& target, DeleteChoice choice);

// A question of the command: its notice (text, caption) and the buttons it offers, answered
// with what the operator pressed.
enum class DeleteQuestion { WholeRow, ClearField };
enum class Answer { Yes, No, Cancel };
using DeleteAsk = std::function<Answer(DeleteQuestion question, const Notice& notice)>;

// The whole command on the browser: asks whether to delete the whole row (yes, no, cancel)
// and, on no, whether to empty the field of the view (yes, no); runs the statement and, after
// success, remembers the four codes and refills the browser.
DeleteResult DeleteShownRow(DbConnection& db, const DeleteAsk& ask, BrowserMemory& memory,
                            BrowserView& view);

}  // namespace veskarin
