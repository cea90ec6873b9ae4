#include "app/save_settings_dlg.h"

#include <strings.h>

#include "app/settings.h"
#include "db/connection.h"
#include "formats/translate.h"
#include "settings/data_protection.h"

namespace veskarin {

CSaveSettingsDlg::CSaveSettingsDlg(const char* dsn, const char* user, const char* password,
                                   Dialog* parent)
    : Dialog(IDD_SAVE_SETTINGS, parent),
      m_szLocalIniPath(LocalIniPath()),
      m_szSystemIniPath(SystemIniPath()) {
    CopySetting(m_szDSN, dsn);
    CopySetting(m_szUser, user);
    m_szPassword.assign(password);
}

bool CSaveSettingsDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // Settings typed into the connection dialog at start-up are offered too, for the program's
    // own file only, so that the next start need not ask again.
    const bool fromDialog =
        g_nSettingsSource == SRC_ARGS_OR_DIALOG && g_bSettingsFromDialog && m_szDSN[0];
    if (!fromDialog &&
        (g_nSettingsSource == SRC_ARGS_OR_DIALOG || strcasecmp(m_szDSN, g_szStartDSN) == 0)) {
        EndDialog(IDCANCEL);
        return true;
    }
    CheckDlgButton(IDC_SAVE_LOCAL, true);
    CheckDlgButton(IDC_SAVE_SYSTEM, false);
    if (g_nSettingsSource == SRC_LOCAL_FILE || fromDialog) EnableItem(IDC_SAVE_SYSTEM, false);
    return true;
}

void CSaveSettingsDlg::OnOK() {
    const bool local = IsDlgButtonChecked(IDC_SAVE_LOCAL);
    // A write that fails (a folder or disk that cannot be written, a password that cannot be
    // protected) says where and why: the settings were not kept.
    std::string refusal;
    if (!WriteConnectionSettings(local ? m_szLocalIniPath : m_szSystemIniPath, local, m_szDSN,
                                 m_szUser, m_szPassword, &refusal))
        MessageBox(refusal, Tr("Сохранение настроек"), MB_ICONEXCLAMATION);
    EndDialog(IDOK);
}

}  // namespace veskarin
