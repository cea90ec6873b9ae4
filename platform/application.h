#pragma once
// The application object's set-up for the program's windows: the interface language (the
// program's own texts and the framework's dialogs), and closing a modeless window never ends
// the program (only the main window does).

#include <string>

class QApplication;

namespace veskarin {

// `language` is "en", "ru", or empty for the desktop's language.
void SetUpApplication(QApplication& app, const std::string& language = {});

}  // namespace veskarin
