// Grabs the amplitude-frequency window, its print preview and the printed page to PNG,
// offscreen, as a user would see them:
//     veskarin-amp-freq-screenshots OUTDIR
// The main window runs without a connection; its panels are filled as after browsing a
// stored record.  The printed page goes through the print command into a PDF file, which
// pdftoppm turns into an image.

#include <QApplication>
#include <QPrinter>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/calibration_dlg.h"
#include "formats/c_format.h"
#include "platform/test_script.h"
#include "print/view_print_preview.h"
#include "response/ui/amp_freq_dlg.h"

using namespace veskarin;

namespace {

std::string g_out;

void Save(QWidget* w, const std::string& name) {
    QApplication::processEvents();
    const std::string path = g_out + "/" + name + ".png";
    if (!w || !w->grab().save(QString::fromStdString(path))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    } else {
        std::printf("%s\n", path.c_str());
    }
}

// A broadband velocity sensor: three zeros at the origin, five poles.
constexpr const char* kSensorSac =
    "ZEROS 3\r\n"
    "POLES 5\r\n"
    "-0.037004 0.037016\r\n"
    "-0.037004 -0.037016\r\n"
    "-251.33 0.0\r\n"
    "-131.04 467.29\r\n"
    "-131.04 -467.29\r\n"
    "CONSTANT 6.0077e+07\r\n";

// A short-period table in KVQ amplitudes: flat above 1 Hz, falling below it.
std::string ShortPeriodFap() {
    std::string text;
    for (int i = 0; i <= 40; ++i) {
        const double f = 0.05 * std::pow(10.0, i * 2.6 / 40);
        const double a = 600.0 * f * f / std::sqrt(1 + std::pow(f, 4));
        text += FormatNumber("%10.7lf", f) + "  " + FormatNumber("%10.7le", a) + "  0.0\r\n";
    }
    return text;
}

void ShowRecord(CCalibrationDlg& main, const std::string& text, bool fap) {
    main.m_browse.m_memory.viewSac = !fap;
    main.CheckDlgButton(IDC_VIEW_SAC, !fap);
    main.CheckDlgButton(IDC_VIEW_FAP, fap);
    main.SetDlgItemText(IDC_STORED_TEXT, text);
    for (auto [id, value] : {std::pair{IDC_STATION, "ARU"}, std::pair{IDC_CHANNEL, "BHZ"}}) {
        ComboBox box = main.Combo(id);
        box.ResetContent();
        box.SetCurSel(box.AddString(value));
    }
    main.SetDlgItemText(IDC_TIME, "2010.01.05 00:00:00 / 2012.03.01 00:00:00");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: veskarin-amp-freq-screenshots OUTDIR\n");
        return 2;
    }
    g_out = argv[1];
    std::filesystem::create_directories(g_out);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Script script;  // the connection dialog is cancelled: no database is needed
    ScriptScope scope(script);
    const std::string pdf = g_out + "/printed_page.pdf";
    script.printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    int status = 0;
    script.onModal = [&](Dialog& d) {
        if (d.TemplateId() != IDD_CALIBRATION) return;
        auto& main = static_cast<CCalibrationDlg&>(d);
        ShowRecord(main, kSensorSac, false);
        main.Click(ID_AMP_FREQ);
        CAmpFreqDlg& amp = *main.m_pAmpFreqDlg;
        amp.Window()->repaint();
        Save(amp.Window(), "amp_freq_sac_loglog");

        amp.Click(IDC_AF_FULL_SCREEN);
        if (QWidget* preview = FindPreviewWindow()) {
            preview->showNormal();
            preview->resize(1100, 800);
            Save(preview, "print_preview");
            static_cast<CViewPrintPreview*>(preview)->OnEndPrintPreview();
        }
        main.SendCommand(ID_FILE_PRINT);

        ShowRecord(main, ShortPeriodFap(), true);
        amp.Window()->repaint();
        Save(amp.Window(), "amp_freq_fap");
        main.Click(ID_EXIT);
    };
    {
        CCalibrationDlg main({"veskarin"});
        main.DoModal();
    }
    const std::string command =
        "pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + g_out + "/printed_page'";
    if (std::system(command.c_str()) == 0) {
        std::printf("%s/printed_page.png\n", g_out.c_str());
    } else {
        std::fprintf(stderr, "cannot turn %s into an image\n", pdf.c_str());
        status = 1;
    }
    std::filesystem::remove(pdf);
    return status;
}
