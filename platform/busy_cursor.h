#pragma once
// The wait and arrow cursors, as the application's override cursor.

namespace veskarin {

void ShowWaitCursor();
// Back to the normal (arrow) cursor, whatever was set before.
void ShowArrowCursor();
bool IsWaitCursorShown();

// A long command of a window: its busy flag set and the wait cursor shown from here to every
// way out, where the flag is cleared and the arrow comes back.
class BusyCommand {
public:
    explicit BusyCommand(bool& busy) : m_busy(busy) {
        m_busy = true;
        ShowWaitCursor();
    }
    ~BusyCommand() {
        m_busy = false;
        ShowArrowCursor();
    }
    BusyCommand(const BusyCommand&) = delete;
    BusyCommand& operator=(const BusyCommand&) = delete;

private:
    bool& m_busy;
};

}  // namespace veskarin
