#pragma once
// Open and save file dialogs taking the program's filter strings
// ("All Files (*.*)|*.*|SAC (*.sac)|*.sac||"; "*.*" means every file).  Choosing a file makes
// its folder the process's current directory, as the loading and export commands rely on.
// A save dialog never starts in a folder the user cannot write to (the installed samples),
// and adds the chosen filter's extension to a name typed without one.
// While a test script is active, the script chooses the file.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

#include "platform/test_script.h"

class QWidget;

namespace veskarin {

// The filters in the framework's notation, one per entry of the program's string.
QStringList FileDialogFilters(std::string_view filter);

// The extension a save dialog adds to a name typed without one under `frameworkFilter`: that of
// its first pattern ("FAP (*.fap) (*.fap)" gives "fap"); empty for every file ("*").
QString FilterExtension(const QString& frameworkFilter);

// The folder a save dialog starts in: the current one when it is writable, else the folder
// of the last save when that is, else `documents` (the user's documents folder, or home).
std::string SaveDialogFolder(const std::string& current, const std::string& lastSaved,
                             const std::string& documents,
                             const std::function<bool(const std::string&)>& writable);

// Shows the dialog `request` describes, owned by `owner`; the chosen path, or nullopt when
// it was cancelled.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request,
                                         QWidget* owner = nullptr);

}  // namespace veskarin
