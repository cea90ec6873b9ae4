#pragma once
// The wait and arrow cursors, as the application's override cursor.

namespace veskarin {

void ShowWaitCursor();
// Back to the normal (arrow) cursor, whatever was set before.
void ShowArrowCursor();
bool IsWaitCursorShown();

// The wait cursor for the lifetime of the object, the arrow after.
class BusyCursor {
public:
    BusyCursor() { ShowWaitCursor(); }
    ~BusyCursor() { ShowArrowCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace veskarin
