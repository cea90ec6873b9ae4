#pragma once
// Open and save file dialogs taking the program's filter strings
// ("All Files (*.*)|*.*|SAC (*.sac)|*.sac||"; "*.*" means every file).  Choosing a file makes
// its folder the process's current directory, as the loading and export commands rely on.
// While a test script is active, the script chooses the file.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include "platform/test_script.h"

class QWidget;

namespace veskarin {

// The filters in the framework's notation, one per entry of the program's string.
QStringList FileDialogFilters(std::string_view filter);

// Shows the dialog `request` describes, owned by `owner`; the chosen path, or nullopt when
// it was cancelled.
std::optional<std::string> RunFileDialog(const FileDialogRequest& request, QWidget* owner = nullptr);

}  // namespace veskarin
