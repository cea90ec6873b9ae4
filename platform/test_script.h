#pragma once
// The one test seam of the window layer.  While a script is active, no window of the
// framework waits for a person: every message box is answered (and recorded), every file
// dialog and print dialog is answered, and every modal dialog runs the script's callback as
// soon as it has opened (to set its controls and press a button) instead of waiting.
// Without a script, everything is the real window.
//
//     Script script;
//     script.boxes.answers = {IDYES};
//     script.onModal = [](Dialog& d) {
//         if (d.TemplateId() == IDD_CONNECT) { d.SetDlgItemText(IDC_CONNECT_USER, "user"); d.Click(IDOK); }
//     };
//     ScriptScope scope(script);
//     CCalibrationDlg dlg(args);
//     dlg.DoModal();
//     EXPECT_EQ(script.boxes.boxes.at(0).caption, "...");

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boxes/recording_message_boxes.h"

class QPrinter;

namespace veskarin {

class Dialog;

struct FileDialogRequest {
    bool save = false;
    std::string filter;       // "A (*.a)|*.a|B (*.b)|*.b||"
    int filterIndex = 1;      // the entry selected at first, from 1
    std::string initialName;  // file name the dialog starts with
    std::string defaultExt;   // appended to a name typed without one; "" or "*" for none
    bool overwritePrompt = false;
    bool hideReadOnly = true;
};

struct Script {
    // Answers every message box and keeps it: questions are answered from `boxes.answers`,
    // then by `boxes.fallback`, then Yes (or OK).
    RecordingMessageBoxes boxes;
    // Chooses the file of a file dialog; nullopt (and the default) is Cancel.
    std::function<std::optional<std::string>(const FileDialogRequest&)> chooseFile;
    std::vector<FileDialogRequest> fileRequests;
    // Answers a print dialog; the default prints with the printer as it is set up.
    std::function<bool(QPrinter&)> printDialog;
    // Runs when a modal dialog has opened.  A dialog still open when it returns (or when
    // there is no callback) is ended with IDCANCEL, so a test never waits.
    std::function<void(Dialog&)> onModal;
    // The files handed to the desktop's browser, in order; none is opened while a script is
    // active.
    std::vector<std::string> browsedFiles;
    // The template IDs of the modal dialogs that opened (after their initialisation), in order.
    std::vector<int> modalsOpened;
};

// Makes `script` the active one for its lifetime; the one active before comes back after.
class ScriptScope {
public:
    explicit ScriptScope(Script& script);
    ~ScriptScope();
    ScriptScope(const ScriptScope&) = delete;
    ScriptScope& operator=(const ScriptScope&) = delete;

private:
    Script* m_previous;
};

// The active script, or null.
Script* ActiveScript();

}  // namespace veskarin
