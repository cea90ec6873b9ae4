#pragma once
// The schema check's questions and reports as message boxes: a question as a Yes/No box with
// the question mark under the program's name, each report as the box of its notice.

#include <string>

#include "boxes/message_box.h"
#include "db/connection.h"
#include "db/schema.h"

namespace veskarin {

class BoxDialogue : public SchemaDialogue {
public:
    explicit BoxDialogue(MessageBoxes& boxes) : m_boxes(boxes) {}

    bool Confirm(const std::string& question) override {
        return m_boxes.MessageBox(question, {}, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    void Tell(const Notice& notice) override { ShowNotice(m_boxes, notice); }

private:
    MessageBoxes& m_boxes;
};

// The schema check with its questions and reports in `boxes`.
bool CheckSchema(DbConnection& db, MessageBoxes& boxes);

// Connects `db`, showing a refusal in `boxes`; true when connected.
bool ConnectShowingRefusal(DbConnection& db, MessageBoxes& boxes);

}  // namespace veskarin
