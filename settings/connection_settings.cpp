/*
 * Finds, reads and writes the data source, user and password kept in the settings files, on top of
 * the profile functions and the password protection. FindStartSettings tries the program's own
 * file and then the system one, reading each through ReadConnectionSettings. The localFile flag
 * must match the path, since it alone decides whether the password is treated as protected text.
 */
#include "settings/connection_settings.h"

#include "formats/file_writer.h"
#include "settings/data_protection.h"
#include "settings/profile_file.h"
#include "settings/system_dirs.h"

namespace veskarin {

namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

std::string UserIniPath() { return UserSettingsDirectory() + "/" + kLocalIniName; }
std::string SystemIniPath() { return SystemDirectory() + "/" + kSystemIniName; }

std::string LocalIniPath() {
    const std::string folder = CurrentDirectory();
    const std::string here = folder + "/" + kLocalIniName;
    if (FileExists(here)) return here;
    const std::string user = UserIniPath();
    // A folder that cannot be written leads to the user's path even when no file is there yet, so
    // a later save has a place to go.
    if (FileExists(user) || !DirectoryWritable(folder)) return user;
    return here;
}

ConnectionSettings ReadConnectionSettings(const std::string& path, bool localFile) {
    ConnectionSettings s;
    s.dsn = GetPrivateProfileString(kSettingsSection, "ODBC", "", path);
    s.user = GetPrivateProfileString(kSettingsSection, "USER", "", path);
    const std::string stored = GetPrivateProfileString(kSettingsSection, "PASSWORD", "", path);
    // The prefix counts only in the local file; a system file's password starting with it is taken
    // literally.
    if (localFile && IsProtectedText(stored)) {
        s.passwordUnreadable = !UnprotectText(stored, s.password);
    } else {
        s.password = stored;
    }
    return s;
}

StartSettings FindStartSettings() {
    StartSettings found;
    for (const bool local : {true, false}) {
        const std::string path = local ? LocalIniPath() : SystemIniPath();
        if (!FileExists(path)) continue;
        found.settings = ReadConnectionSettings(path, local);
        // A file without a data source is passed over whole: its user and password are overwritten
        // by the next file's or dropped by the empty return.
        if (found.settings.dsn.empty()) continue;
        found.path = path;
        found.localFile = local;
        return found;
    }
    return {};
}

bool WriteConnectionSettings(const std::string& path, bool localFile, const std::string& dsn,
                             const std::string& user, const std::string& password,
                             std::string* refusal) {
    const std::string stored = localFile && !password.empty() ? ProtectText(password) : password;
    // An empty password is stored as it is, so an empty result for a non-empty one can only mean
    // that protection failed. This test comes before any write.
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
    int error = 0;
    // The user's settings folder is made on first use.
    if (path.starts_with(UserSettingsDirectory() + "/")) MakeDirectories(FolderOf(path));
    // Each call resets error to 0 at its start, so the chain must stop at the first failure to
    // keep that failure's reason for the message.
    const bool ok = WritePrivateProfileString(kSettingsSection, "ODBC", dsn, path, &error) &&
                    WritePrivateProfileString(kSettingsSection, "USER", user, path, &error) &&
                    WritePrivateProfileString(kSettingsSection, "PASSWORD", stored, path, &error);
    if (!ok && refusal)
        *refusal = Tr("Не удалось записать настройки в файл ") + path + ": " +
                   FileErrorReason(error) + ".";
    return ok;
}

}  // namespace veskarin
