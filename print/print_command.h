#pragma once
// The main window's print command: one page of the curve of the amplitude-frequency window
// it opened last, on the printer the print dialog chooses.

#include <QRect>

#include <functional>

#include "platform/dialog.h"

class QPainter;

namespace veskarin {

// The print command of the main window (not in its menu; the menu's commands are named in
// resources/templates.h): what the print preview's Print sends it.
inline constexpr int ID_FILE_PRINT = 57607;

// Draws the printed page; page is (0, 0, W, H) in device units.
using PagePainter = std::function<void(QPainter& painter, QRect page)>;

class PrintCommand {
public:
    // `dialog` is the main window: the print dialog's parent and the failure message's owner.
    explicit PrintCommand(Dialog& dialog) : m_dlg(dialog) {}

    // Prints the page `page` draws; empty when there is no page to print.
    void OnFilePrint(const PagePainter& page);

private:
    Dialog& m_dlg;
};

}  // namespace veskarin
