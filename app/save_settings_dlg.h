#pragma once
// The offer, when the program ends, to keep the settings of the current connection in one of
// the two settings files.  It shows only when the start-up settings came from a settings
// file and the data source has changed since, or when the start-up asked for them in the
// connection dialog.

#include <string>

#include "platform/dialog.h"

namespace veskarin {

class CSaveSettingsDlg : public Dialog {
public:
    CSaveSettingsDlg(const char* dsn, const char* user, const char* password,
                     Dialog* parent = nullptr);

    char m_szDSN[64] = {};
    char m_szUser[64] = {};
    std::string m_szPassword;
    // The program's own file for the current directory at construction (LocalIniPath); the
    // main window puts the file of the folder the program started in here, which the file
    // dialogs may have left since.
    std::string m_szLocalIniPath;
    std::string m_szSystemIniPath;  // system directory + "/KVQ.ini"

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

}  // namespace veskarin
