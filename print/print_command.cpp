// The main window's print command: one page of the curve of the amplitude-frequency window
// it opened last.

#include <QPainter>
#include <QPrinter>

#include "app/calibration_dlg.h"
#include "platform/print_dialog.h"
#include "print/print_page.h"
#include "platform/text.h"
#include "response/ui/amp_freq_dlg.h"
#include "formats/translate.h"

namespace veskarin {

namespace {
constexpr std::string_view kPrintCaption = TrNoop("Печать");
constexpr std::string_view kPrintFailedText =
    TrNoop("Не удалось напечатать страницу: принтер или файл недоступен.");
}  // namespace

void CCalibrationDlg::OnFilePrint() {
    // Without an amplitude-frequency window there is no page to print.
    if (!m_pAmpFreqDlg) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kPageResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!RunPrintDialog(printer, Window())) return;
    printer.setDocName(FromBytes(Tr("АЧХ")));
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        m_pAmpFreqDlg->PrintPage(painter, QRect(0, 0, printer.width(), printer.height()));
        printed = printer.printerState() != QPrinter::Error;
        if (!printed) printer.abort();
        printed = painter.end() && printed;
    }
    if (!printed) MessageBox(kPrintFailedText, kPrintCaption, MB_ICONERROR);
}

}  // namespace veskarin
