#include "import/ui/file_format_dlg.h"

#include "resources/templates.h"

namespace veskarin {

CFileFormatDlg::CFileFormatDlg(bool fapOnly, Dialog* parent)
    : Dialog(IDD_FILE_FORMAT, parent), m_bFapOnly(fapOnly) {}

bool CFileFormatDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    if (m_bFapOnly) {
        CheckDlgButton(IDC_FORMAT_FAP_KVQ, true);
        CheckDlgButton(IDC_FORMAT_SAC, false);
        ShowItem(IDC_FORMAT_SAC, false);
    } else {
        CheckDlgButton(IDC_FORMAT_SAC, true);
    }
    return true;
}

void CFileFormatDlg::OnOK() {
    m_nChoice = IsDlgButtonChecked(IDC_FORMAT_SAC)       ? 0
                : IsDlgButtonChecked(IDC_FORMAT_FAP_KVQ) ? 1
                                                         : 2;
    EndDialog(IDOK);
}

}  // namespace veskarin
