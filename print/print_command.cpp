/*
 * Runs one print job: set up the printer, ask through the print dialog, then let the caller's
 * function draw the page. An empty function or a refused dialog ends it silently, while a failure
 * to start, draw or finish leads to one error box.
 */
#include "print/print_command.h"

#include <QPainter>
#include <QPrinter>

#include "formats/translate.h"
#include "platform/print_dialog.h"
#include "platform/text.h"
#include "print/print_page.h"

namespace veskarin {

namespace {
constexpr std::string_view kPrintCaption = TrNoop("Печать");
constexpr std::string_view kPrintFailedText =
    TrNoop("Не удалось напечатать страницу: принтер или файл недоступен.");
}  // namespace

void PrintCommand::OnFilePrint(const PagePainter& page) {
    // Without an amplitude-frequency window there is no page to print.
    if (!page) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kPageResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!RunPrintDialog(printer, m_dlg.Window())) return;
    printer.setDocName(FromBytes(Tr("АЧХ")));
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        page(painter, QRect(0, 0, printer.width(), printer.height()));
        printed = printer.printerState() != QPrinter::Error;
        if (!printed) printer.abort();
        // end() stands on the left so that it runs even after a printer error, and its own failure
        // counts too.
        printed = painter.end() && printed;
    }
    if (!printed) m_dlg.MessageBox(kPrintFailedText, kPrintCaption, MB_ICONERROR);
}

}  // namespace veskarin
