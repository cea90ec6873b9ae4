#pragma once
// The print dialog: QPrintDialog, or the active test script's answer.

class QPrinter;
class QWidget;

namespace veskarin {

// True when printing should go ahead with `printer` as the dialog left it.
bool RunPrintDialog(QPrinter& printer, QWidget* owner = nullptr);

}  // namespace veskarin
