#pragma once
// The connection settings files: the program's own "Veskarin.ini" in the current directory
// and "KVQ.ini" in the system directory, shared with the KVQ processing system.  Both keep
// section "DATABASE" with the keys "ODBC", "USER" and "PASSWORD".  The password of
// "Veskarin.ini" is kept protected with the user's key (an older file's plain value is still
// accepted); that of "KVQ.ini" is plain text, as the KVQ system reads it.

#include <string>

#include "formats/translate.h"

namespace veskarin {

// Where the settings of the start-up connection came from.
enum SettingsSource : int {
    SRC_ARGS_OR_DIALOG = 0,  // command line or connection dialog
    SRC_LOCAL_FILE = 1,      // Veskarin.ini
    SRC_SYSTEM_FILE = 2,     // KVQ.ini
};

extern int g_nSettingsSource;
// The start-up asked for the settings in the connection dialog: whatever connection the user
// then makes, from that dialog or from the menu, is offered for keeping at exit.
extern bool g_bSettingsFromDialog;
// The data source name of the start-up connection (at most 63 characters).
extern char g_szStartDSN[64];

inline constexpr const char* kSettingsSection = "DATABASE";
inline constexpr const char* kLocalIniName = "Veskarin.ini";
inline constexpr const char* kSystemIniName = "KVQ.ini";

// Current directory + "/Veskarin.ini", as it is at the time of the call.
std::string LocalIniPath();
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

// Writes "ODBC", "USER" and "PASSWORD", in this order, creating the file if needed (readable
// by its owner alone).  The password of the local file is written protected, never in the
// clear: when it cannot be protected nothing is written, the file stays as it was and
// `refusal` says why.
bool WriteConnectionSettings(const std::string& path, bool localFile, const std::string& dsn,
                             const std::string& user, const std::string& password,
                             std::string* refusal = nullptr);

// The text shown when a protected password cannot be read.
inline std::string UnreadablePasswordText() {
    return Tr("Пароль в файле Veskarin.ini не удалось расшифровать ключом текущего пользователя.") +
           "\r\n" + Tr("Подключение выполняется без пароля.");
}

}  // namespace veskarin
