#pragma once
// The amplitude-frequency window (template 134), modeless.  Its computation, listing and
// graph are not built yet: the window opens with its controls and does nothing more.

#include "platform/dialog.h"

namespace veskarin {

class CCalibrationDlg;

class CAmpFreqDlg : public Dialog {
public:
    CAmpFreqDlg() : Dialog(IDD_AMP_FREQ) {}

    CCalibrationDlg* m_pMainDlg = nullptr;  // set right after the window is created
};

}  // namespace veskarin
