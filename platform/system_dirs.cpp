/*
 * Wraps the POSIX working directory calls and one environment lookup.
 */
#include "platform/system_dirs.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace veskarin {

std::string CurrentDirectory() {
    std::vector<char> buffer(2048);
    // A path that does not fit the buffer with its terminator also gives an empty string.
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    return buffer.data();
}

std::string SystemDirectory() {
    const char* dir = std::getenv("VESKARIN_SYSTEM_DIR");
    return dir && *dir ? dir : "/etc";
}

bool SetCurrentDirectory(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

}  // namespace veskarin
