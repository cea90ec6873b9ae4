#include "browse/delete_row.h"

#include "db/statement.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "platform/message_box.h"

namespace veskarin {

namespace {

constexpr const char* kDeleteQuestion = TrNoop("Вы хотите удалить запись полностью?");
constexpr const char* kClearQuestion = TrNoop("Вы хотите очистить поле ");
constexpr const char* kDeleteFailed = TrNoop("При попытке удаления из базы произошла ошибка:");
constexpr const char* kDeleteDone = TrNoop("Запись успешно удалена!");
constexpr const char* kNothingSelected =
    TrNoop("Не выбрана запись для удаления: в списке времени нет выбранного интервала.");

}  // namespace

DeleteTarget DeleteTargetOf(const SelectorControls& controls) {
    DeleteTarget t;
    t.station = SelectedText(controls, IDC_STATION, kMaxCodeLength);
    t.network = SelectedText(controls, IDC_NETWORK, kMaxCodeLength);
    t.channel = SelectedText(controls, IDC_CHANNEL, kMaxCodeLength);
    t.location = SelectedText(controls, IDC_LOCATION, kMaxCodeLength);
    if (controls.GetCurSel(IDC_TIME) >= 0)
        t.start = ParseTimestamp(SelectedText(controls, IDC_TIME, std::string::npos));
    return t;
}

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

DeleteOutcome DeleteOrClear(const DbConnection& db, const DeleteTarget& target,
                            DeleteChoice choice) {
    if (!target.start) {
        db.Boxes().MessageBox(kNothingSelected, kDeleteCaption, MB_ICONEXCLAMATION);
        return DeleteOutcome::NothingSelected;
    }
    Statement stmt(db);
    if (!stmt.ok()) return DeleteOutcome::NotAllocated;
    const bool executed = stmt.Run(
        DeleteStatement(choice), {Code(target.station), Code(target.network), Code(target.channel),
                                  Code(target.location), Timestamp(*target.start)});
    const std::string diagnostic = executed ? std::string() : stmt.Diagnostic();
    if (!executed) {
        db.Boxes().MessageBox(std::string(kDeleteFailed) + "\r\n" + diagnostic, kDeleteCaption,
                              MB_ICONEXCLAMATION);
        return DeleteOutcome::Failed;
    }
    if (stmt.RowCount() == 0 &&
        !CalibrationRowExists(db, target.network, target.station, target.channel, target.location,
                              *target.start)) {
        db.Boxes().MessageBox(kNoSuchRowText, kDeleteCaption, MB_ICONEXCLAMATION);
        return DeleteOutcome::NoSuchRow;
    }
    db.Boxes().MessageBox(kDeleteDone, kDeleteCaption, MB_ICONINFORMATION);
    return DeleteOutcome::Done;
}

DeleteOutcome DeleteShownRow(const DbConnection& db, SelectorControls& controls,
                             BrowserMemory memory) {
    const DeleteTarget target = DeleteTargetOf(controls);
    if (!target.start) {
        // With an empty browser there is no row to name; nothing is asked or touched.
        db.Boxes().MessageBox(kNothingSelected, kDeleteCaption, MB_ICONEXCLAMATION);
        return DeleteOutcome::NothingSelected;
    }
    DeleteChoice choice;
    const int first =
        db.Boxes().MessageBox(kDeleteQuestion, kDeleteCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (first == IDYES) {
        choice = DeleteChoice::Row;
    } else if (first == IDNO) {
        const std::string question =
            std::string(kClearQuestion) + (memory.m_bViewSac ? "SAC?" : "FAP?");
        if (db.Boxes().MessageBox(question, kDeleteCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return DeleteOutcome::Declined;
        choice = memory.m_bViewSac ? DeleteChoice::ClearSac : DeleteChoice::ClearFap;
    } else {
        return DeleteOutcome::Declined;
    }
    const DeleteOutcome outcome = DeleteOrClear(db, target, choice);
    if (outcome == DeleteOutcome::Done) {
        memory.m_bRestoreSelection = true;
        memory.m_strStation = target.station;
        memory.m_strNetwork = target.network;
        memory.m_strChannel = target.channel;
        memory.m_strLocation = target.location;
        RecordBrowser(db, controls, memory).FillSelectors();
    }
    return outcome;
}

}  // namespace veskarin
