#pragma once
// The print preview of a response curve: a maximized window titled "Предварительный просмотр
// АЧХ" that shows the page as the default printer would print it in landscape orientation,
// drawn from a copy of the curve taken when the preview opened.  Its Print command ends the
// preview and prints that same page through the main window's print command; Close ends the
// preview.

#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/translate.h"
#include "response/response_types.h"

class QPainter;
class QPrintPreviewWidget;

namespace veskarin {

class Dialog;
struct CurvePage;
struct PageValues;

inline constexpr std::string_view kPreviewTitle = TrNoop("Предварительный просмотр АЧХ");

// The top-level window titled kPreviewTitle that is shown, or null.
QWidget* FindPreviewWindow();

// The frame window with its view.  It owns itself: the end of the preview destroys it.
class CViewPrintPreview : public QWidget {
public:
    CViewPrintPreview();
    ~CViewPrintPreview() override;

    std::vector<ResponsePoint> m_arrPoints;  // copy of the curve
    int m_bLogX = 0;
    int m_bLogY = 0;
    double m_dLow = 0.0;                // hertz
    double m_dHigh = 0.0;               // hertz
    Dialog* m_pSavedMainWnd = nullptr;  // the main window when the preview opened
    std::string m_szTitleTime;          // at most 41 characters
    std::string m_szTitleChannel;       // at most 7 characters
    std::string m_szTitleStation;       // at most 9 characters
    std::string m_notice;               // why there is no curve; empty when there is one

    // The main window, kept as long as its window lives.
    void SetSavedMainWnd(Dialog* main);
    // Copies the title texts, each cut to its length.
    void SetTitle(std::string_view station, std::string_view channel, std::string_view time);
    // Copies the page of a curve: its points, axes and title.
    void SetPage(const CurvePage& page);

    // Starts the preview of the page.
    void OnFilePrintPreview();
    // The default printer in landscape orientation.
    void OnPreparePrinting(QPrinter& printer);
    // Draws the page from the copies; page is the printer's page rectangle.
    void OnPrint(QPainter& painter, QRect page);
    // Close, or Print: the window goes.
    void OnEndPrintPreview();
    // Print: the preview ends, then the main window's print command prints the page shown.
    void OnPreviewPrint();

    QPrinter& Printer() { return m_printer; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The page's values besides the points, from the copies.
    PageValues Values() const;

    QPrinter m_printer;
    QPrintPreviewWidget* m_preview = nullptr;
    QPointer<QWidget> m_savedMainWindow;
    bool m_ending = false;
};

// What an amplitude-frequency window keeps of the preview it made: releasing it leaves a
// preview window that is still open as it is.
class CPreviewTemplate {
public:
    // A new frame with its view, not shown yet.
    CViewPrintPreview* CreateFrame();
    CViewPrintPreview* Frame() const { return m_frame.data(); }

private:
    QPointer<CViewPrintPreview> m_frame;
};

}  // namespace veskarin
