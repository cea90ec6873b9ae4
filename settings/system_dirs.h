#pragma once
// The places the program's settings files live in: the process's current directory, the
// system configuration directory (in place of the Windows directory) and the user's own
// settings folder.

#include <string>

namespace veskarin {

// The process's current directory; empty when it cannot be read.
std::string CurrentDirectory();
// $VESKARIN_SYSTEM_DIR when set, else "/etc".
std::string SystemDirectory();
// Makes `dir` the process's current directory.
bool SetCurrentDirectory(const std::string& dir);

// The user's settings folder of the program: $XDG_CONFIG_HOME/veskarin, or
// $HOME/.config/veskarin when XDG_CONFIG_HOME is unset.
std::string UserSettingsDirectory();
// Makes `dir` and the folders above it that are missing, each readable by its owner alone.
bool MakeDirectories(const std::string& dir);
// The process may make files in `dir`.
bool DirectoryWritable(const std::string& dir);

}  // namespace veskarin
