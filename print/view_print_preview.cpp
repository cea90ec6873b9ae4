/*
 * Shows a curve's page in a preview window and can send that same page to the printer. SetPage
 * stores the points and values, and OnFilePrintPreview then makes the preview widget ask for a
 * repaint, which reaches DrawPrintPage through OnPrint. The print button, the close button and the
 * window's own close all pass through OnEndPrintPreview, which hides the window and deletes it
 * later.
 */
#include "print/view_print_preview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "formats/translate.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "print/print_command.h"
#include "print/print_page.h"

namespace veskarin {

namespace {

// The first `count` characters of text.
std::string Cut(std::string_view text, int count) {
    // Counted after decoding, so a cut cannot split the bytes of a Cyrillic letter. Text that fits
    // keeps its original bytes, while shortened text comes back as UTF-8.
    const QString decoded = FromBytes(text);
    if (decoded.size() <= count) return std::string(text);
    return ToBytes(decoded.left(count));
}

}  // namespace

QWidget* FindPreviewWindow() {
    const QString title = FromBytes(Tr(kPreviewTitle));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The visibility test passes over a preview that has ended and is hidden but not yet
        // deleted.
        if (w->isVisible() && w->windowTitle() == title) return w;
    }
    return nullptr;
}

CViewPrintPreview::CViewPrintPreview()
    : QWidget(nullptr, Qt::Window), m_printer(QPrinter::HighResolution) {
    // Closing must not delete the window by itself, because OnEndPrintPreview schedules the
    // deletion.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_printer.setResolution(kPageResolution);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tools = new QToolBar(this);
    QAction* print = tools->addAction(FromBytes(Tr("Печать")));
    print->setObjectName(QStringLiteral("previewPrint"));
    QAction* close = tools->addAction(FromBytes(Tr("Закрыть")));
    close->setObjectName(QStringLiteral("previewClose"));
    tools->addSeparator();
    QAction* zoomIn = tools->addAction(FromBytes(Tr("Крупнее")));
    QAction* zoomOut = tools->addAction(FromBytes(Tr("Мельче")));
    QAction* fit = tools->addAction(FromBytes(Tr("Страница целиком")));
    layout->addWidget(tools);

    // The page is turned to landscape before the preview widget is created on this printer.
    OnPreparePrinting(m_printer);
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    layout->addWidget(m_preview, 1);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        OnPrint(painter, QRect(0, 0, printer->width(), printer->height()));
    });
    connect(print, &QAction::triggered, this, &CViewPrintPreview::OnPreviewPrint);
    connect(close, &QAction::triggered, this, &CViewPrintPreview::OnEndPrintPreview);
    connect(zoomIn, &QAction::triggered, m_preview, [this] { m_preview->zoomIn(); });
    connect(zoomOut, &QAction::triggered, m_preview, [this] { m_preview->zoomOut(); });
    connect(fit, &QAction::triggered, m_preview, [this] { m_preview->fitInView(); });
}

CViewPrintPreview::~CViewPrintPreview() {
    // The preview widget draws on m_printer: it goes first.
    delete m_preview;
}

void CViewPrintPreview::SetSavedMainWnd(Dialog* main) {
    m_pSavedMainWnd = main;
    // Kept beside the dialog pointer because OnPreviewPrint uses the dialog only while this window
    // pointer is not null.
    m_savedMainWindow = main ? main->Window() : nullptr;
}

void CViewPrintPreview::SetTitle(std::string_view station, std::string_view channel,
                                 std::string_view time) {
    // The limits are in characters: a station code of 12 keeps its first 9.
    m_szTitleStation = Cut(station, 9);
    m_szTitleChannel = Cut(channel, 7);
    m_szTitleTime = Cut(time, 41);
}

// Only stores the page; OnFilePrintPreview has to follow for a preview already drawn to show it.
void CViewPrintPreview::SetPage(const CurvePage& page) {
    m_arrPoints = page.points;
    m_dLow = page.values.axes.lowHz;
    m_dHigh = page.values.axes.highHz;
    m_bLogX = page.values.axes.logX;
    m_bLogY = page.values.axes.logY;
    SetTitle(page.values.station, page.values.channel, page.values.time);
    m_notice = page.values.notice;
}

void CViewPrintPreview::OnFilePrintPreview() { m_preview->updatePreview(); }

void CViewPrintPreview::OnPreparePrinting(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
}

PageValues CViewPrintPreview::Values() const {
    PageValues values;
    values.axes = ResponseAxes{m_dLow, m_dHigh, m_bLogX != 0, m_bLogY != 0};
    values.station = m_szTitleStation;
    values.channel = m_szTitleChannel;
    values.time = m_szTitleTime;
    values.notice = m_notice;
    return values;
}

void CViewPrintPreview::OnPrint(QPainter& painter, QRect page) {
    DrawPrintPage(painter, page, m_arrPoints, Values());
}

void CViewPrintPreview::OnEndPrintPreview() {
    // A second request to end, such as a window close after the button, must not repeat the steps
    // below.
    if (m_ending) return;
    m_ending = true;
    hide();
    // Later: this runs inside a handler of the window's own tool bar.
    deleteLater();
}

void CViewPrintPreview::OnPreviewPrint() {
    // Without a main window the button just closes the preview and prints nothing.
    Dialog* main = m_savedMainWindow ? m_pSavedMainWnd : nullptr;
    // The page printed is the page shown: the curve of the window that opened this preview,
    // whichever window the main window opened last.
    PagePainter page = [points = m_arrPoints, values = Values()](QPainter& painter, QRect r) {
        DrawPrintPage(painter, r, points, values);
    };
    // The preview ends before the print dialog opens; `page` holds its own points and values, so
    // drawing needs nothing from this window.
    OnEndPrintPreview();
    if (main) PrintCommand(*main).OnFilePrint(page);
}

void CViewPrintPreview::closeEvent(QCloseEvent* event) {
    // Ignored so that Qt does not close the window itself and this route ends like the close
    // button.
    event->ignore();
    OnEndPrintPreview();
}

CViewPrintPreview* CPreviewTemplate::CreateFrame() {
    // The frame has no parent and deletes itself when its preview ends; a further call makes a new
    // one and does not end the earlier one.
    m_frame = new CViewPrintPreview();
    return m_frame.data();
}

}  // namespace veskarin
