#pragma once
// The two places the program's settings files live in: the process's current directory and
// the system configuration directory (in place of the Windows directory).

#include <string>

namespace veskarin {

// The process's current directory; empty when it cannot be read.
std::string CurrentDirectory();
// $VESKARIN_SYSTEM_DIR when set, else "/etc".
std::string SystemDirectory();
// Makes `dir` the process's current directory.
bool SetCurrentDirectory(const std::string& dir);

}  // namespace veskarin
