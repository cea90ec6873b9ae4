#pragma once
// The application object's set-up for the program's windows: the framework's own dialogs
// (file, print) in the interface language, and closing a modeless window never ends the
// program (only the main window does).

#include <string>

class QApplication;

namespace veskarin {

// `language` is "en" or "ru" (the program's own texts are switched by InstallTranslations).
void SetUpApplication(QApplication& app, const std::string& language = "ru");

}  // namespace veskarin
