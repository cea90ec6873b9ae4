#pragma once
// Per-user protection of a secret kept in a file (the password of the program's own settings
// file): libsodium's secretbox with a random key of the user's, kept in
// $XDG_CONFIG_HOME/veskarin/key (mode 0600, made on first use; a missing or unreadable key
// file gives a new key, a key file open to others is refused).  Protected text is "enc1:" followed by base64(nonce || box);
// anything without that prefix is plain text.

#include <string>
#include <string_view>

namespace veskarin {

inline constexpr std::string_view kProtectedPrefix = "enc1:";

// The user's key file.
std::string DataProtectionKeyPath();

bool IsProtectedText(std::string_view text);

// The protected form of `plain`; empty when no key can be had.
std::string ProtectText(std::string_view plain);

// Why the user's key file is refused: it exists but others than its owner may read or write
// it (any group or other permission bit), so a secret protected with it is no secret.  Empty
// when the file is the user's alone or does not exist yet.  A refused key is never used and
// never replaced: ProtectText and UnprotectText fail until the owner repairs the permissions.
std::string KeyFileRefusal();

// Unprotects a protected text into `plain`; false when it is damaged or was protected with
// another key.  Plain text (no prefix) is given back unchanged.
bool UnprotectText(std::string_view text, std::string& plain);

}  // namespace veskarin
