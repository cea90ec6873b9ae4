/*
 * Seals a short text with a per-user key and packs it into one printable line, and reverses that.
 * ProtectText reads the key or makes one, while UnprotectText only reads it, since a new key could
 * not open an old text. Both need libsodium initialised through Ready first, and both wipe their
 * copy of the key after use.
 */
#include "settings/data_protection.h"
#include "formats/translate.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "formats/file_writer.h"
#include "settings/system_dirs.h"

namespace veskarin {

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool KeyFileTooOpen(const std::string& path) {
    // Mode 0600 & 077 is 0 and passes; 0640 leaves 040 and is refused. A missing file is not too
    // open, which lets the first use go on to create it.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0;
}

std::optional<Key> ReadKey(const std::string& path) {
    if (KeyFileTooOpen(path)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Key key{};
    unsigned char extra = 0;
    const ssize_t n = ::read(fd, key.data(), key.size());
    // Reading one byte more proves the file ends exactly at the key size; a shorter or longer file
    // is no key.
    const ssize_t more = ::read(fd, &extra, 1);
    ::close(fd);
    if (n != static_cast<ssize_t>(key.size()) || more != 0) return std::nullopt;
    return key;
}

// Writes a new key beside the old path and moves it into place, readable by the user alone.
std::optional<Key> MakeKey(const std::string& path) {
    const auto slash = path.rfind('/');
    // The settings folder may not exist on first use, and the write needs it.
    if (slash != std::string::npos && !MakeDirectories(path.substr(0, slash))) return std::nullopt;
    Key key{};
    crypto_secretbox_keygen(key.data());
    int error = 0;
    if (!WriteWholeFile(path,
                        std::string_view(reinterpret_cast<const char*>(key.data()), key.size()),
                        error, kPrivateFile))
        return std::nullopt;
    return key;
}

bool Ready() {
    // sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, so both
    // non-negative results are good.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::string DataProtectionKeyPath() { return UserSettingsDirectory() + "/key"; }

bool IsProtectedText(std::string_view text) { return text.starts_with(kProtectedPrefix); }

std::string KeyFileRefusal() {
    const std::string path = DataProtectionKeyPath();
    if (!KeyFileTooOpen(path)) return {};
    return Tr("Файл ключа ") + path +
           Tr(" доступен не только его владельцу, поэтому пароль им не защищается и не "
              "расшифровывается.") +
           "\r\n" + Tr("Оставьте доступ к нему только себе: chmod 600 ") + path;
}

std::string ProtectText(std::string_view plain) {
    if (!Ready()) return {};
    const std::string path = DataProtectionKeyPath();
    // ReadKey also gives nothing for such a file, and without this earlier test MakeKey would then
    // replace it.
    if (KeyFileTooOpen(path)) return {};
    auto key = ReadKey(path);
    if (!key) key = MakeKey(path);
    if (!key) return {};
    // The layout is nonce (24 bytes), authenticator (16), then ciphertext as long as the text: an
    // 8-character password makes 48 bytes, which is 64 base64 characters after the prefix.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      plain.size());
    unsigned char* nonce = sealed.data();
    // A nonce must not repeat under one key, so each call draws a new one; the same password
    // therefore gives a different text every time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key->data());
    sodium_memzero(key->data(), key->size());
    std::string b64(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL), 0);
    sodium_bin2base64(b64.data(), b64.size(), sealed.data(), sealed.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts the terminating NUL, which must not stay in the string.
    b64.resize(std::char_traits<char>::length(b64.c_str()));
    return std::string(kProtectedPrefix) + b64;
}

bool UnprotectText(std::string_view text, std::string& plain) {
    if (!IsProtectedText(text)) {
        plain.assign(text);
        return true;
    }
    // Cleared before the first step that can fail, so every false return leaves plain empty.
    plain.clear();
    if (!Ready()) return false;
    const std::string_view b64 = text.substr(kProtectedPrefix.size());
    if (b64.empty()) return false;
    // Decoded bytes are fewer than the base64 characters, so this size is always enough.
    std::vector<unsigned char> sealed(b64.size());
    std::size_t length = 0;
    // With no ignored characters and no end pointer, any stray character fails the decoding. The
    // length test keeps the subtractions below from wrapping; exactly 40 bytes is a valid, empty
    // secret.
    if (sodium_base642bin(sealed.data(), sealed.size(), b64.data(), b64.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return false;
    }
    auto key = ReadKey(DataProtectionKeyPath());
    if (!key) return false;
    std::string out(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, 0);
    const bool ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(out.data()),
                                               sealed.data() + crypto_secretbox_NONCEBYTES,
                                               length - crypto_secretbox_NONCEBYTES, sealed.data(),
                                               key->data()) == 0;
    // Wiped whether or not the box opened.
    sodium_memzero(key->data(), key->size());
    if (ok) plain = std::move(out);
    return ok;
}

}  // namespace veskarin
