#pragma once
// The program's message boxes: QMessageBox on the screen, or, while a test script is active,
// the script's answers (every box is recorded there with its text, caption and flags).

#include "boxes/message_box.h"

namespace veskarin {

class QtMessageBoxes : public MessageBoxes {
protected:
    int Show(std::string_view text, std::string_view caption, unsigned flags) override;
};

// The one instance the program's windows and its database layer show their boxes through.
MessageBoxes& AppMessageBoxes();

}  // namespace veskarin
