#pragma once
// The program's own options, taken before the window system starts: --help, --version and
// --lang en|ru.  Everything else is the main window's argument vector.

#include <string>
#include <vector>

namespace veskarin {

struct ProgramOptions {
    std::vector<std::string> args;  // the program name and the main window's arguments
    std::string language;           // "en", "ru", or empty: the locale's language
    // The program ends at once after --help, --version or a bad --lang.
    enum class Stop { No, Help, Version, BadLanguage } stop = Stop::No;
};

ProgramOptions ParseProgramOptions(const std::vector<std::string>& argv);

// What the program prints when it stops at once (in the interface language), and its exit
// status: 0 (on stdout) or 2 (on stderr).
std::string StopText(const ProgramOptions& options);
int StopStatus(const ProgramOptions& options);

}  // namespace veskarin
