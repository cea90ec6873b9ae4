#pragma once
// The program's own options, taken before the window system starts: --help, --version and
// --lang en|ru.  Everything else is the main window's argument vector.

#include <optional>
#include <string>
#include <vector>

namespace veskarin {

struct ProgramOptions {
    std::vector<std::string> args;  // the program name and the main window's arguments
    std::string language;           // "en", "ru", or empty: the desktop's language
    // Set when the program ends at once (after --help, --version or a bad --lang), with the
    // text to print: on stdout for 0, on stderr otherwise.
    std::optional<int> exitStatus;
    std::string output;
};

ProgramOptions ParseProgramOptions(const std::vector<std::string>& argv);

}  // namespace veskarin
