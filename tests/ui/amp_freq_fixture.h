#pragma once
// The fixture of the amplitude-frequency window tests: a main window without a connection
// whose panels are set straight into their controls, and one amplitude-frequency window.

#include <QApplication>
#include <QWidget>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/numbers.h"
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

constexpr const char* kThreePointFap = " 1.0000000  200  0.0\r\n 2.0000000  400  0.0\r\n 5.0000000  800  0.0\r\n";

// What the main window shows, set straight into its controls.
struct Panel {
    std::string stored = {};   // 1007
    bool viewFap = false;      // 1001 selected
    std::string file = {};     // 1008
    std::string fileLabel = {};  // 1021
    std::string station = "ABC", channel = "BHZ", time = "2013.05.17 10:00:00";  // 1018, 1019, 1002
    std::string fileStation = {}, fileChannel = {}, fileTime = {};               // 1029, 1030, 1033
};

inline void Show(CCalibrationDlg& main, const Panel& p) {
    main.m_browse.m_memory.m_bViewSac = !p.viewFap;
    main.CheckDlgButton(1000, !p.viewFap);
    main.CheckDlgButton(1001, p.viewFap);
    main.SetDlgItemText(1007, p.stored);
    main.SetDlgItemText(1008, p.file);
    main.SetDlgItemText(1021, p.fileLabel);
    for (auto [id, text] : {std::pair{1018, p.station}, std::pair{1019, p.channel}}) {
        ComboBox box = main.Combo(id);
        box.ResetContent();
        box.SetCurSel(box.AddString(text));
    }
    main.SetDlgItemText(1002, p.time);
    main.SetDlgItemText(1029, p.fileStation);
    main.SetDlgItemText(1030, p.fileChannel);
    main.SetDlgItemText(1033, p.fileTime);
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
    static std::vector<std::string> Listing(CAmpFreqDlg& dlg) { return Lines(dlg.GetDlgItemText(1050)); }
};

}  // namespace veskarin::test
