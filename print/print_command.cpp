// The main window's print command: one page of the curve of the amplitude-frequency window
// it opened last.

#include <QPainter>
#include <QPrinter>

#include "app/calibration_dlg.h"
#include "platform/print_dialog.h"
#include "platform/text.h"
#include "response/ui/amp_freq_dlg.h"
#include "formats/translate.h"

namespace veskarin {

void CCalibrationDlg::OnFilePrint() {
    // Without an amplitude-frequency window there is no page to print.
    if (!m_pAmpFreqDlg) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!RunPrintDialog(printer, Window())) return;
    printer.setDocName(FromBytes(Tr("АЧХ")));
    QPainter painter;
    if (!painter.begin(&printer)) return;
    m_pAmpFreqDlg->PrintPage(painter, QRect(0, 0, printer.width(), printer.height()));
    if (printer.printerState() == QPrinter::Error) printer.abort();
    painter.end();
}

}  // namespace veskarin
