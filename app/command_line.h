#pragma once
// The program's own options, taken before the window system starts: --help, --version and
// --lang en|ru.  Any other argument that begins with "-" is refused with the usage; the rest
// is the main window's argument vector.

#include <string>
#include <vector>

namespace veskarin {

struct ProgramOptions {
    std::vector<std::string> args;  // the program name and the main window's arguments
    std::string language;           // "en", "ru", or empty: the locale's language
    // The program ends at once after --help, --version, a bad --lang or an unknown option.
    enum class Stop { No, Help, Version, BadLanguage, BadOption } stop = Stop::No;
    std::string badOption;  // the unknown option, for BadOption
};

ProgramOptions ParseProgramOptions(const std::vector<std::string>& argv);

// What the program prints when it stops at once (in the interface language), and its exit
// status: 0 (on stdout) or 2 (on stderr).
std::string StopText(const ProgramOptions& options);
int StopStatus(const ProgramOptions& options);

// The window system the program would show on has no display: Qt's xcb platform (the
// default) without DISPLAY, or its wayland platform without WAYLAND_DISPLAY.  Platforms that
// need none (offscreen, vnc, …) have one.
bool NoDisplay();
// The one line said then (and when a display named cannot be reached), ending in a line
// break; the program then ends with status 1.
std::string NoDisplayText();

}  // namespace veskarin
