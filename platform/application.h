#pragma once
// The application object's set-up for the program's windows: the framework's own dialogs
// (file, print) in the interface language, and closing a modeless window never ends the
// program (only the main window does).

#include <string>

class QApplication;

namespace veskarin {

// `language` is "en" or "ru" (the program's own texts are switched by InstallTranslations).
void SetUpApplication(QApplication& app, const std::string& language = "ru");

// Until KeepWindowSystemMessages: the window system's own warnings are held back, and a
// failure to start it (no display that can be reached, no platform plugin) prints `line` on
// stderr alone and ends the process with status 1, instead of Qt's abort.
void ExitQuietlyWithoutWindowSystem(std::string line);
// The window system has started: its messages are shown again as Qt shows them.
void KeepWindowSystemMessages();

}  // namespace veskarin
