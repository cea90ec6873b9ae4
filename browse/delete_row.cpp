/*
 * Deletes one CALIBRATION row, or sets its SAC or FAP column to NULL, and words the result for the
 * operator. DeleteShownRow drives the command: it takes the target from the browser's selections,
 * turns the answers of one or two questions into a DeleteChoice, and hands both to DeleteOrClear.
 * That runs the chosen statement through RunLockedWrite and maps what happened to an outcome and
 * its notices. Only a Done outcome changes the browser's memory and refills its lists, so a failed
 * or declined command leaves the display as it was.
 */
#include "browse/delete_row.h"

#include "db/channel_lock.h"
#include "db/statement.h"
#include "formats/timestamp.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

constexpr const char* kDeleteQuestion = TrNoop("Вы хотите удалить запись полностью?");
constexpr const char* kClearQuestion = TrNoop("Вы хотите очистить поле ");
constexpr const char* kDeleteFailed = TrNoop("При попытке удаления из базы произошла ошибка:");
constexpr const char* kDeleteDone = TrNoop("Запись успешно удалена!");
constexpr const char* kNothingSelected =
    TrNoop("Не выбрана запись для удаления: в списке времени нет выбранного интервала.");

Notice Warning(std::string text) { return {std::move(text), kDeleteCaption, NoticeKind::Warning}; }

}  // namespace

DeleteTarget DeleteTargetOf(const BrowserView& view) {
    return DeleteTarget{view.SelectedChannel(), view.SelectedStart()};
}

// All three statements take their five parameters in the same order, so DeleteOrClear can bind one
// list for any choice. ClearFap leaves the switch and shares the final return, which gives every
// path a statement.
const char* DeleteStatement(DeleteChoice choice) {
    switch (choice) {
    case DeleteChoice::Row:
        return "DELETE FROM CALIBRATION WHERE STA=? AND NETWORK=? AND CHAN=? AND LOCATION=? "
               "AND STARTDATE=?;";
    case DeleteChoice::ClearSac:
        return "UPDATE CALIBRATION SET SAC=NULL WHERE STA=? AND NETWORK=? AND CHAN=? AND "
               "LOCATION=? AND STARTDATE=?;";
    case DeleteChoice::ClearFap: break;
    }
    return "UPDATE CALIBRATION SET FAP=NULL WHERE STA=? AND NETWORK=? AND CHAN=? AND "
           "LOCATION=? AND STARTDATE=?;";
}

DeleteResult DeleteOrClear(DbConnection& db, const DeleteTarget& target, DeleteChoice choice) {
    DeleteResult result;
    if (!target.start) {
        result.notices.push_back(Warning(kNothingSelected));
        return result;
    }
    const ChannelId& id = target.channel;
    // A throwaway statement tests allocation before the locked unit starts, so this case ends as
    // NotAllocated, without a notice, and not as a driver failure.
    if (!Statement(db).ok()) {
        result.outcome = DeleteOutcome::NotAllocated;
        return result;
    }
    // A unit of the channel like every other write of its rows: it waits for the channel's
    // lock as long as the connection allows and runs again after a deadlock.
    long changedRows = 0;
    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(
        db, ChannelKey{id.network, id.location, id.station, id.channel},
        [&](DiagnosticRecord& f) {
            Statement stmt(db);
            // The values follow the order of the WHERE clause (station, network, channel,
            // location, start), which differs from the network-first order of the channel key
            // above. Swapping two codes would still compile but match another row or none.
            if (!stmt.Run(DeleteStatement(choice),
                          {Code(id.station), Code(id.network), Code(id.channel), Code(id.location),
                           Timestamp(*target.start)})) {
                // The record is copied out here because the statement is destroyed when the lambda
                // returns.
                f = stmt.Failure();
                return false;
            }
            // Assigned, not added: when the unit is run again, the count of the last run is the
            // one that stands.
            changedRows = stmt.RowCount();
            return true;
        },
        failure);
    if (!ok) {
        result.outcome = DeleteOutcome::Failed;
        result.notices.push_back(
            Warning(std::string(kDeleteFailed) + "\r\n" + LockedWriteFailureText(db, failure)));
        return result;
    }
    // A zero count alone does not prove the row is missing, as some drivers leave out rows whose
    // value was already NULL. Only when the lookup finds no such row either is the outcome
    // NoSuchRow; clearing an empty field of an existing row ends as Done.
    if (changedRows == 0 &&
        !CalibrationRowExists(db, id.network, id.station, id.channel, id.location, *target.start)) {
        result.outcome = DeleteOutcome::NoSuchRow;
        result.notices.push_back(Warning(kNoSuchRowText));
        return result;
    }
    result.outcome = DeleteOutcome::Done;
    result.notices.push_back({kDeleteDone, kDeleteCaption, NoticeKind::Information});
    return result;
}

DeleteResult DeleteShownRow(DbConnection& db, const DeleteAsk& ask, BrowserMemory& memory,
                            BrowserView& view) {
    const DeleteTarget target = DeleteTargetOf(view);
    if (!target.start) {
        // With an empty browser there is no row to name; nothing is asked or touched.
        return DeleteOrClear(db, target, DeleteChoice::Row);
    }
    DeleteChoice choice;
    const Answer first =
        ask(DeleteQuestion::WholeRow, Notice{kDeleteQuestion, kDeleteCaption, NoticeKind::Plain});
    if (first == Answer::Yes) {
        choice = DeleteChoice::Row;
    } else if (first == Answer::No) {
        // The question names the field of the current view, and the same flag picks the statement
        // below, so in SAC view "No" followed by "Yes" yields ClearSac.
        const std::string question =
            std::string(kClearQuestion) + (memory.viewSac ? "SAC?" : "FAP?");
        if (ask(DeleteQuestion::ClearField, Notice{question, kDeleteCaption, NoticeKind::Plain}) !=
            Answer::Yes)
            return {DeleteOutcome::Declined, {}};
        choice = memory.viewSac ? DeleteChoice::ClearSac : DeleteChoice::ClearFap;
    } else {
        return {DeleteOutcome::Declined, {}};
    }
    DeleteResult result = DeleteOrClear(db, target, choice);
    if (result.outcome == DeleteOutcome::Done) {
        // Refill selects the remembered codes again only while restoreSelection is set. It also
        // counts as a chosen view, so clearing SAC in a row that still has FAP does not switch the
        // browser to FAP.
        memory.restoreSelection = true;
        memory.channel = target.channel;
        Notices refill = Browse(db, BrowserStep::Refill, memory, view);
        result.notices.insert(result.notices.end(), refill.begin(), refill.end());
    }
    return result;
}

}  // namespace veskarin
