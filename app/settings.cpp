#include "app/settings.h"

#include "formats/translate.h"
#include "platform/data_protection.h"
#include "platform/profile_file.h"
#include "platform/system_dirs.h"

namespace veskarin {

int g_nSettingsSource = SRC_ARGS_OR_DIALOG;
bool g_bSettingsFromDialog = false;
char g_szStartDSN[64] = {};

std::string LocalIniPath() { return CurrentDirectory() + "/" + kLocalIniName; }
std::string SystemIniPath() { return SystemDirectory() + "/" + kSystemIniName; }

ConnectionSettings ReadConnectionSettings(const std::string& path, bool localFile) {
    ConnectionSettings s;
    s.dsn = GetPrivateProfileString(kSettingsSection, "ODBC", "", path);
    s.user = GetPrivateProfileString(kSettingsSection, "USER", "", path);
    const std::string stored = GetPrivateProfileString(kSettingsSection, "PASSWORD", "", path);
    if (localFile && IsProtectedText(stored)) {
        s.passwordUnreadable = !UnprotectText(stored, s.password);
    } else {
        s.password = stored;
    }
    return s;
}

bool WriteConnectionSettings(const std::string& path, bool localFile, const std::string& dsn,
                             const std::string& user, const std::string& password,
                             std::string* refusal) {
    const std::string stored = localFile && !password.empty() ? ProtectText(password) : password;
    if (stored.empty() && !password.empty()) {
        if (refusal) {
            *refusal = KeyFileRefusal();
            if (refusal->empty())
                *refusal = Tr("Пароль не удалось защитить: файл ключа ") + DataProtectionKeyPath() +
                           Tr(" не создаётся.") + "\r\n" + Tr("Настройки не сохранены, файл ") +
                           path + Tr(" оставлен без изменений.");
        }
        return false;
    }
    bool ok = WritePrivateProfileString(kSettingsSection, "ODBC", dsn, path);
    ok = WritePrivateProfileString(kSettingsSection, "USER", user, path) && ok;
    ok = WritePrivateProfileString(kSettingsSection, "PASSWORD", stored, path) && ok;
    return ok;
}

}  // namespace veskarin
