/*
 * Turns a dialog request into a chosen path, through QFileDialog or through the active test
 * script. RunFileDialog converts the request's filter string, takes a save's suffix from the
 * selected filter and picks a start folder before the dialog runs. Both routes end in the same
 * step, which moves the process's current directory to the chosen file's folder. A save also
 * leaves that folder in a file-wide variable, which later save dialogs fall back on when the
 * current directory is not writable.
 */
#include "platform/file_dialogs.h"

#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "formats/translate.h"
#include "settings/system_dirs.h"
#include "platform/text.h"

namespace veskarin {

QStringList FileDialogFilters(std::string_view filter) {
    // Pairs of description and pattern list, separated by "|", ended by "||".
    const QStringList parts = FromBytes(filter).split(QChar('|'));
    QStringList filters;
    // "SAC (*.sac)|*.sac||" splits into four parts, the last two empty: the first pair gives "SAC
    // (*.sac) (*.sac)" and the empty pair ends the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
        QStringList patterns = parts[i + 1].split(QChar(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // As a Qt wildcard "*.*" needs a dot in the name, which would leave out files without
            // an extension.
            if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
        }
        filters << QStringLiteral("%1 (%2)").arg(FromBytes(Tr(ToBytes(parts[i]))),
                                                 patterns.join(QChar(' ')));
    }
    return filters;
}

QString FilterExtension(const QString& frameworkFilter) {
    // Anchored at the end, so it reads the appended pattern list and not a pattern inside the
    // description; "(*)" has no "*." and gives an empty string.
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.([^ ;*?)]+)[^()]*\\)$"));
    const QRegularExpressionMatch m = firstPattern.match(frameworkFilter);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::string SaveDialogFolder(const std::string& current, const std::string& lastSaved,
                             const std::string& documents,
                             const std::function<bool(const std::string&)>& writable) {
    // The empty checks come first, so `writable` is not asked about an empty path; `documents` is
    // returned unchecked.
    if (!current.empty() && writable(current)) return current;
    if (!lastSaved.empty() && writable(lastSaved)) return lastSaved;
    return documents;
}

namespace {

// The folder the last save went to.
std::string g_lastSaveFolder;

bool IsWritableFolder(const std::string& dir) {
    return QFileInfo(FromBytes(dir)).isDir() && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && IsWritableFolder(ToBytes(documents))) return ToBytes(documents);
    return ToBytes(QDir::homePath());
}

}  // namespace

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, QWidget* owner) {
    std::optional<std::string> chosen;
    if (Script* script = ActiveScript()) {
        // Recorded before the callback runs, so a request is kept even when no callback answers
        // it.
        script->fileRequests.push_back(request);
        if (script->chooseFile) chosen = script->chooseFile(request);
    } else {
        QFileDialog dialog(owner);
        // The descriptions already name their patterns ("All Files (*.*)").
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = FileDialogFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // With two filters, an index of 0 selects the first and 5 the second. The clamp
            // depends on the non-empty check above, as its upper bound must not fall below 1.
            const int index = std::clamp(request.filterIndex, 1, int(filters.size())) - 1;
            dialog.selectNameFilter(filters[index]);
        }
        QString ext = FromBytes(request.defaultExt);
        if (ext.startsWith(QChar('.'))) ext.remove(0, 1);
        if (!ext.isEmpty() && ext != QStringLiteral("*")) dialog.setDefaultSuffix(ext);
        if (request.save) {
            // A name typed without an extension takes that of the filter chosen at the time.
            dialog.setDefaultSuffix(FilterExtension(dialog.selectedNameFilter()));
            // The lambda holds a reference to the local dialog; with the dialog as context, the
            // connection ends when it does.
            QObject::connect(
                &dialog, &QFileDialog::filterSelected, &dialog,
                [&dialog](const QString& f) { dialog.setDefaultSuffix(FilterExtension(f)); });
        }
        if (request.save && !request.overwritePrompt) {
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        }
        if (request.hideReadOnly) dialog.setOption(QFileDialog::ReadOnly, false);
        const std::string start = request.save
                                      ? SaveDialogFolder(CurrentDirectory(), g_lastSaveFolder,
                                                         DocumentsFolder(), IsWritableFolder)
                                      : CurrentDirectory();
        dialog.setDirectory(FromBytes(start));
        if (!request.initialName.empty()) dialog.selectFile(FromBytes(request.initialName));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = ToBytes(dialog.selectedFiles().front());
        }
    }
    if (chosen) {
        const QFileInfo info(FromBytes(*chosen));
        SetCurrentDirectory(ToBytes(info.absolutePath()));
        if (request.save) g_lastSaveFolder = ToBytes(info.absolutePath());
    }
    return chosen;
}

}  // namespace veskarin
