#pragma once
// The application object's set-up for the program's windows: the framework's own dialogs
// (file, print) speak Russian like the program, and closing a modeless window never ends the
// program (only the main window does).

class QApplication;

namespace veskarin {

void SetUpApplication(QApplication& app);

}  // namespace veskarin
