#include "import/ui/file_format_dlg.h"

#include "resources/templates.h"

namespace veskarin {

CFileFormatDlg::CFileFormatDlg(bool fapOnly, Dialog* parent)
    : Dialog(IDD_FILE_FORMAT, parent), m_bFapOnly(fapOnly) {}

bool CFileFormatDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    if (m_bFapOnly) {
        CheckDlgButton(1047, true);
        CheckDlgButton(1000, false);
        ShowItem(1000, false);
    } else {
        CheckDlgButton(1000, true);
    }
    return true;
}

void CFileFormatDlg::OnOK() {
    m_nChoice = IsDlgButtonChecked(1000) ? 0 : IsDlgButtonChecked(1047) ? 1 : 2;
    EndDialog(IDOK);
}

}  // namespace veskarin
