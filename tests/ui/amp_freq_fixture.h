#pragma once
// The fixture of the amplitude-frequency window tests: a main window without a connection
// whose panels are set straight into their controls, and one amplitude-frequency window.

#include <QApplication>
#include <QWidget>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/number_reading.h"
#include "response/ui/amp_freq_dlg.h"
#include "tests/ui/app_fixture.h"

namespace veskarin::test {

// Scherbaum, Of Poles and Zeros, p. 43: poles -4.44 +- 4.44j, two zeros at the origin,
// gain 0.4: |H| = 0.2830262 at 1 Hz.
constexpr const char* kScherbaumSac =
    "ZEROS 2\r\n"
    "POLES 2\r\n"
    "-4.44 4.44\r\n"
    "-4.44 -4.44\r\n"
    "CONSTANT 0.4\r\n";
constexpr double kScherbaumAt1Hz = 0.2830262;
constexpr double kTwoPi = 6.283185307179586;

constexpr const char* kThreePointFap =
    " 1.0000000  200  0.0\r\n 2.0000000  400  0.0\r\n 5.0000000  800  0.0\r\n";

// What the main window shows, set straight into its controls.
struct Panel {
    std::string stored = {};     // IDC_STORED_TEXT
    bool viewFap = false;        // IDC_VIEW_FAP selected
    std::string file = {};       // IDC_FILE_TEXT
    std::string fileLabel = {};  // IDC_FILE_LABEL
    // IDC_STATION, IDC_CHANNEL, IDC_TIME
    std::string station = "ABC", channel = "BHZ", time = "2013.05.17 10:00:00";
    // IDC_FILE_STATION, IDC_FILE_CHANNEL, IDC_FILE_TIME
    std::string fileStation = {}, fileChannel = {}, fileTime = {};
};

inline void Show(CCalibrationDlg& main, const Panel& p) {
    main.m_browse.m_memory.viewSac = !p.viewFap;
    main.CheckDlgButton(IDC_VIEW_SAC, !p.viewFap);
    main.CheckDlgButton(IDC_VIEW_FAP, p.viewFap);
    main.SetDlgItemText(IDC_STORED_TEXT, p.stored);
    main.SetDlgItemText(IDC_FILE_TEXT, p.file);
    main.SetDlgItemText(IDC_FILE_LABEL, p.fileLabel);
    for (auto [id, text] : {std::pair{IDC_STATION, p.station}, std::pair{IDC_CHANNEL, p.channel}}) {
        ComboBox box = main.Combo(id);
        box.ResetContent();
        box.SetCurSel(box.AddString(text));
    }
    main.SetDlgItemText(IDC_TIME, p.time);
    main.SetDlgItemText(IDC_FILE_STATION, p.fileStation);
    main.SetDlgItemText(IDC_FILE_CHANNEL, p.fileChannel);
    main.SetDlgItemText(IDC_FILE_TIME, p.fileTime);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The n-th blank-separated field of a listing line.
inline double Field(const std::string& line, int n) {
    std::istringstream in(line);
    std::string word;
    for (int i = 0; i <= n; ++i) in >> word;
    return LenientAtof(word);
}

class AmpFreqTest : public AppTest {
protected:
    // Runs the main window without a connection, opens an amplitude-frequency window and
    // runs `inside` with both.
    void Run(const std::function<void(CCalibrationDlg&, CAmpFreqDlg&)>& inside) {
        bool ran = false;
        RunMain({}, [&](CCalibrationDlg& main) {
            main.Click(ID_AMP_FREQ);
            ASSERT_NE(main.m_pAmpFreqDlg, nullptr);
            inside(main, *main.m_pAmpFreqDlg);
            ran = true;
        });
        EXPECT_TRUE(ran);
    }
    // A repaint of the whole window, as the window system asks for one.
    static void Repaint(CAmpFreqDlg& dlg) {
        dlg.Window()->repaint();
        QApplication::processEvents();
    }
    static std::vector<std::string> Listing(CAmpFreqDlg& dlg) {
        return Lines(dlg.GetDlgItemText(IDC_AF_LISTING));
    }
};

}  // namespace veskarin::test
