/*
 * Works out the settings folders from the working directory and the environment, and creates or
 * probes them through POSIX calls; nothing is cached, so each call sees the process's state at
 * that moment.
 */
#include "settings/system_dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace veskarin {

std::string CurrentDirectory() {
    std::vector<char> buffer(2048);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    return buffer.data();
}

std::string SystemDirectory() {
    const char* dir = std::getenv("VESKARIN_SYSTEM_DIR");
    return dir && *dir ? dir : "/etc";
}

bool SetCurrentDirectory(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

std::string UserSettingsDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/veskarin";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/veskarin";
}

bool MakeDirectories(const std::string& dir) {
    std::string path;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Starting at pos + 1 skips a leading slash and the one just found: "/a/b" gives "/a",
        // then "/a/b".
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty()) continue;
        // EEXIST lets levels already there pass.
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool DirectoryWritable(const std::string& dir) {
    return !dir.empty() && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace veskarin
