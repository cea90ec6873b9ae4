#pragma once
// Handing a file to the desktop: the user's browser opens it.  While a test script is active
// the file is only recorded in the script.

#include <string>

namespace veskarin {

// False when the desktop has no program to open it with.
bool OpenInBrowser(const std::string& path);

}  // namespace veskarin
