#include "app/calibration_app.h"

#include "app/calibration_dlg.h"
#include "app/first_start.h"
#include "app/settings.h"
#include "platform/qt_message_boxes.h"

namespace veskarin {

bool CCalibrationApp::InitInstance() {
    // A first start with no settings anywhere may make the program's own database, whose
    // settings file the main window then reads like any other.
    if (NoConnectionSettings(m_args, LocalIniPath(), SystemIniPath()))
        OfferEmbeddedDefault(AppMessageBoxes(), LocalIniPath());
    CCalibrationDlg dlg(m_args);
    dlg.DoModal();
    return false;
}

}  // namespace veskarin
