#include "boxes/box_dialogue.h"

namespace veskarin {

// The schema check with its questions and reports in `boxes`.
bool CheckSchema(DbConnection& db, MessageBoxes& boxes) {
    BoxDialogue dialogue(boxes);
    return CheckSchema(db, dialogue);
}

// Connects `db`, showing a refusal in `boxes`; true when connected.
bool ConnectShowingRefusal(DbConnection& db, MessageBoxes& boxes) {
    const ConnectResult result = db.Connect();
    ShowNotices(boxes, ConnectNotices(db, result));
    return result.connected;
}

}  // namespace veskarin
