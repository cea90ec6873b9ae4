#include "platform/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/test_script.h"

namespace veskarin {

bool RunPrintDialog(QPrinter& printer, QWidget* owner) {
    if (Script* script = ActiveScript()) {
        return script->printDialog ? script->printDialog(printer) : true;
    }
    QPrintDialog dialog(&printer, owner);
    // Printing into a PDF file, where no printer is set up.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace veskarin
