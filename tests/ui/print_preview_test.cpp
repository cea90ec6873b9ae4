// The print preview and printing of the curve: opening, the refusal of a second preview,
// the copy it shows, and Print, which prints the page the preview shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "print/view_print_preview.h"
#include "tests/ui/amp_freq_fixture.h"
#include "tests/ui/print_recording_device.h"
#include "tests/ui/real_input.h"

namespace veskarin::test {
namespace {

const QColor kRed(255, 0, 0);

// A stored row of ARU BHZ on the left, a loaded table of KIV SHZ on the right.
const Panel kStoredAruLoadedKiv{.stored = kScherbaumSac,
                                .file = kThreePointFap,
                                .fileLabel = "Файл(FAP): k.fap",
                                .station = "ARU",
                                .channel = "BHZ",
                                .time = "2010.01.05 00:00:00",
                                .fileStation = "KIV",
                                .fileChannel = "SHZ",
                                .fileTime = "2011.02.03 04:05:06"};

CViewPrintPreview* OpenPreview() { return dynamic_cast<CViewPrintPreview*>(FindPreviewWindow()); }

// Every preview window gone, as after their Close.
void CloseAllPreviews() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* view = dynamic_cast<CViewPrintPreview*>(w)) view->OnEndPrintPreview();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The red segments and the texts of one page, 6600 by 5100 units.
struct Page {
    int segments = 0;
    std::vector<QString> texts;
};
template <typename Draw>
Page Record(Draw draw) {
    RecordingDevice device(6600, 5100);
    {
        QPainter painter(&device);
        draw(painter, QRect(0, 0, 6600, 5100));
    }
    Page page;
    page.segments = device.engine.LinesIn(kRed);
    for (const auto& t : device.engine.texts) page.texts.push_back(t.text);
    return page;
}

// The text of a PDF file.
std::string PdfText(const std::string& pdf) {
    const std::string txt = pdf + ".txt";
    const std::string command = "pdftotext -layout '" + pdf + "' '" + txt + "'";
    if (std::system(command.c_str()) != 0) return {};
    return ReadFile(txt);
}

class Preview : public AmpFreqTest {
protected:
    void TearDown() override {
        CloseAllPreviews();
        AmpFreqTest::TearDown();
    }
    // The print dialog prints into a PDF file of the working folder.
    std::string PrintToPdf(const std::string& name) {
        const std::string path = work / name;
        script.printDialog = [path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            return true;
        };
        return path;
    }
};

TEST_F(Preview, OpensOnTheCurrentCurveAndRefusesASecondWhileOpen) {
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac,
                    .station = "ARU",
                    .channel = "BHZ",
                    .time = "2010.01.05 00:00:00 / 2012.03.01 00:00:00"});
        Repaint(dlg);
        dlg.Click(IDC_AF_FULL_SCREEN);
        CViewPrintPreview* view = OpenPreview();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isMaximized());
        EXPECT_EQ(view->windowTitle(), QStringLiteral("Предварительный просмотр АЧХ"));
        EXPECT_EQ(view->m_arrPoints.size(), 1234u);
        EXPECT_EQ(view->m_dLow, 0.001);
        EXPECT_EQ(view->m_dHigh, 20.0);
        EXPECT_TRUE(view->m_bLogX && view->m_bLogY);
        EXPECT_EQ(view->m_szTitleStation, "ARU");
        EXPECT_EQ(view->m_szTitleChannel, "BHZ");
        EXPECT_EQ(view->m_szTitleTime, "2010.01.05 00:00:00 / 2012.03.01 00:00:00");
        EXPECT_EQ(view->Printer().pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(view->m_pSavedMainWnd, &main);
        EXPECT_TRUE(script.boxes.boxes.empty());

        // The same page as the window would print, with the same number of points.
        const Page preview = Record([&](QPainter& p, QRect r) { view->OnPrint(p, r); });
        const Page printed = Record([&](QPainter& p, QRect r) { dlg.PrintPage(p, r); });
        EXPECT_EQ(preview.segments, 1233);
        EXPECT_EQ(printed.segments, preview.segments);
        EXPECT_EQ(printed.texts, preview.texts);
        ASSERT_EQ(preview.texts.size(), 3u);
        EXPECT_EQ(preview.texts[0], QStringLiteral("0.001000"));
        EXPECT_EQ(preview.texts[1], QStringLiteral("20.000000"));
        EXPECT_EQ(
            preview.texts[2],
            QStringLiteral(
                "Станция: ARU   Канал: BHZ   Время: 2010.01.05 00:00:00 / 2012.03.01 00:00:00"));

        // A second preview of this window is refused while the first is open.
        dlg.Click(IDC_AF_FULL_SCREEN);
        ASSERT_EQ(script.boxes.boxes.size(), 1u);
        EXPECT_EQ(script.boxes.boxes[0].text,
                  "Невозможно открыть два окна\r\nпредворительного просмотра");
        EXPECT_EQ(script.boxes.boxes[0].caption, "Veskarin");
        EXPECT_EQ(script.boxes.boxes[0].icon(), MB_ICONINFORMATION);
        EXPECT_EQ(OpenPreview(), view);

        // A new computation leaves the preview as it was; a printout then has the new curve.
        dlg.Click(IDC_AF_LOG_X);
        EXPECT_EQ(view->m_arrPoints.size(), 1234u);
        EXPECT_EQ(Record([&](QPainter& p, QRect r) { view->OnPrint(p, r); }).segments, 1233);
        EXPECT_EQ(Record([&](QPainter& p, QRect r) { dlg.PrintPage(p, r); }).segments, 299);

        // Closed, it can be opened anew.
        view->findChild<QAction*>(QStringLiteral("previewClose"))->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(OpenPreview(), nullptr);
        dlg.Click(IDC_AF_FULL_SCREEN);
        view = OpenPreview();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_arrPoints.size(), 300u);
        EXPECT_FALSE(view->m_bLogX);
        EXPECT_EQ(script.boxes.boxes.size(), 1u);
    });
}

TEST_F(Preview, TheTitleFollowsTheSourceAndIsCutToItsLengths) {
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac,
                    .file = kThreePointFap,
                    .fileLabel = "Файл(FAP): k.fap",
                    .station = "ARU",
                    .fileStation = "STATION1234",
                    .fileChannel = "CHANNEL89",
                    .fileTime = "2011.02.03 04:05:06 and more text than forty-one characters"});
        Repaint(dlg);
        dlg.Click(IDC_AF_FROM_FILE);
        dlg.Click(IDC_AF_FULL_SCREEN);
        CViewPrintPreview* view = OpenPreview();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->m_szTitleStation, "STATION12");
        EXPECT_EQ(view->m_szTitleChannel, "CHANNEL");
        EXPECT_EQ(view->m_szTitleTime, "2011.02.03 04:05:06 and more text than fo");
        EXPECT_EQ(view->m_arrPoints.size(), 3u);
        EXPECT_EQ(view->m_dLow, 1.0);
        EXPECT_EQ(view->m_dHigh, 5.0);
    });
}

TEST_F(Preview, PrintFromAPreviewPrintsThePageItShows) {
    const std::string pdf = PrintToPdf("page.pdf");
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& first) {
        Show(main, kStoredAruLoadedKiv);
        Repaint(first);
        first.Click(IDC_AF_FULL_SCREEN);
        CViewPrintPreview* firstPreview = OpenPreview();
        ASSERT_NE(firstPreview, nullptr);

        // A second window, on the loaded file, opens its own preview beside the first.
        main.Click(ID_AMP_FREQ);
        CAmpFreqDlg& second = *main.m_pAmpFreqDlg;
        ASSERT_NE(&second, &first);
        Repaint(second);
        second.Click(IDC_AF_FROM_FILE);
        second.Click(IDC_AF_FULL_SCREEN);
        EXPECT_TRUE(script.boxes.boxes.empty());
        int previews = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            previews += w->isVisible() && dynamic_cast<CViewPrintPreview*>(w);
        EXPECT_EQ(previews, 2);

        // Print in the first window's preview: that preview ends, the page is the first's,
        // though the main window opened the second last.
        firstPreview->findChild<QAction*>(QStringLiteral("previewPrint"))->trigger();
        EXPECT_FALSE(firstPreview->isVisible());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Станция: ARU"), std::string::npos) << text;
    EXPECT_NE(text.find("0.001000"), std::string::npos) << text;
    EXPECT_NE(text.find("20.000000"), std::string::npos) << text;
    EXPECT_EQ(text.find("KIV"), std::string::npos) << text;
}

// The preview and its printout name the channel and time of the curve they show, even after
// the operator has moved the main window on to other codes and the curve was not computed
// again since.
TEST_F(Preview, ThePageKeepsTheCurvesChannelWhenTheMainWindowMovesOn) {
    const std::string pdf = PrintToPdf("moved.pdf");
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, kStoredAruLoadedKiv);
        Repaint(dlg);
        ClickControl(dlg, IDC_AF_FROM_FILE);
        ASSERT_TRUE(dlg.IsDlgButtonChecked(IDC_AF_FROM_FILE));
        ClickControl(dlg, IDC_AF_FULL_SCREEN);
        CViewPrintPreview* view = OpenPreview();
        ASSERT_NE(view, nullptr);

        TypeInto(main, IDC_FILE_STATION, "ZZZ");
        TypeInto(main, IDC_FILE_CHANNEL, "QQQ");
        ASSERT_EQ(main.GetDlgItemText(IDC_FILE_STATION), "ZZZ");
        ASSERT_EQ(main.GetDlgItemText(IDC_FILE_CHANNEL), "QQQ");

        const QString title =
            QStringLiteral("Станция: KIV   Канал: SHZ   Время: 2011.02.03 04:05:06");
        const Page preview = Record([&](QPainter& p, QRect r) { view->OnPrint(p, r); });
        ASSERT_EQ(preview.texts.size(), 3u);
        EXPECT_EQ(preview.texts[2], title);
        EXPECT_EQ(preview.segments, 2);
        const Page printed = Record([&](QPainter& p, QRect r) { dlg.PrintPage(p, r); });
        EXPECT_EQ(printed.texts, preview.texts);
        EXPECT_EQ(printed.segments, preview.segments);

        view->findChild<QAction*>(QStringLiteral("previewPrint"))->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Станция: KIV"), std::string::npos) << text;
    EXPECT_NE(text.find("Канал: SHZ"), std::string::npos) << text;
    EXPECT_EQ(text.find("ZZZ"), std::string::npos) << text;
    EXPECT_EQ(text.find("QQQ"), std::string::npos) << text;
}

TEST_F(Preview, PrintingWithoutADialogAnswerPrintsNothing) {
    const std::string pdf = work / "cancelled.pdf";
    script.printDialog = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return false;
    };
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac});
        Repaint(dlg);
        main.SendCommand(ID_FILE_PRINT);
    });
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(Preview, APrintedPageBecomesAnImage) {
    const std::string pdf = PrintToPdf("printed.pdf");
    Run([&](CCalibrationDlg& main, CAmpFreqDlg& dlg) {
        Show(main, {.stored = kScherbaumSac,
                    .station = "ARU",
                    .channel = "BHZ",
                    .time = "2010.01.05 00:00:00"});
        Repaint(dlg);
        main.SendCommand(ID_FILE_PRINT);
    });
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string prefix = work / "printed";
    ASSERT_EQ(std::system(("pdftoppm -r 100 -png '" + pdf + "' '" + prefix + "'").c_str()), 0);
    std::string png;
    for (const auto& e : std::filesystem::directory_iterator(work.path())) {
        if (e.path().extension() == ".png") png = e.path().string();
    }
    ASSERT_FALSE(png.empty());
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), image.height());  // landscape
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.red() - c.green() > 60 && c.red() - c.blue() > 60;
        }
    EXPECT_GT(red, 100);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Станция: ARU"), std::string::npos) << text;
    EXPECT_NE(text.find("Время: 2010.01.05 00:00:00"), std::string::npos) << text;
    if (const char* keep = std::getenv("VESKARIN_KEEP_PRINT_PNG"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace veskarin::test
