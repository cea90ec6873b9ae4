#pragma once
// The connection settings files: the program's own "Veskarin.ini" and "KVQ.ini" in the system
// directory, shared with the KVQ processing system.  Both keep section "DATABASE" with the
// keys "ODBC", "USER" and "PASSWORD".  The password of "Veskarin.ini" is kept protected with
// the user's key (an older file's plain value is still accepted); that of "KVQ.ini" is plain
// text, as the KVQ system reads it.
//
// "Veskarin.ini" is the working folder's file when there is one.  A start in a folder that
// has none (a desktop start may run in "/") reads the user's own file in the program's
// settings folder instead, and settings are kept there when the working folder cannot take
// them.  The window and the companion read the same file.

#include <string>

#include "formats/translate.h"

namespace veskarin {

inline constexpr const char* kSettingsSection = "DATABASE";
inline constexpr const char* kLocalIniName = "Veskarin.ini";
inline constexpr const char* kSystemIniName = "KVQ.ini";

// The program's own file for a start in the current directory, as it is at the time of the
// call: the working folder's "Veskarin.ini" when it exists; else the user's
// (UserIniPath) when that exists or the working folder cannot be written; else the working
// folder's, to be made there.
std::string LocalIniPath();
// The user's own file: UserSettingsDirectory() + "/Veskarin.ini".
std::string UserIniPath();
// System directory + "/KVQ.ini".
std::string SystemIniPath();

struct ConnectionSettings {
    std::string dsn;
    std::string user;
    std::string password;
    // The file's password is protected but cannot be unprotected (another user's key, a
    // damaged value): `password` is then empty.
    bool passwordUnreadable = false;
};

// The three values of the file (empty when missing), the password in the form of the file:
// `localFile` chooses the protected form of Veskarin.ini.
ConnectionSettings ReadConnectionSettings(const std::string& path, bool localFile);

// The settings a start without connection arguments takes, as the window does: the program's
// own file (LocalIniPath) when it exists, and "KVQ.ini" when that gave no data source.
// `path` is the file they came from, empty when neither names a data source.
struct StartSettings {
    ConnectionSettings settings;
    std::string path;
    bool localFile = false;
};
StartSettings FindStartSettings();

// Writes "ODBC", "USER" and "PASSWORD", in this order, creating the file (and the user's
// settings folder) if needed, readable by its owner alone.  The password of the local file is
// written protected, never in the clear: when it cannot be protected nothing is written and
// the file stays as it was.  On failure `refusal` says where and why.
bool WriteConnectionSettings(const std::string& path, bool localFile, const std::string& dsn,
                             const std::string& user, const std::string& password,
                             std::string* refusal = nullptr);

// The text shown when a protected password cannot be read.
inline std::string UnreadablePasswordText() {
    return Tr("Пароль в файле Veskarin.ini не удалось расшифровать ключом текущего пользователя.") +
           "\r\n" + Tr("Подключение выполняется без пароля.");
}

}  // namespace veskarin
