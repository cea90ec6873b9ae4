#include "app/calibration_app.h"

#include "app/calibration_dlg.h"

namespace veskarin {

bool CCalibrationApp::InitInstance() {
    CCalibrationDlg dlg(m_args);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

}  // namespace veskarin
