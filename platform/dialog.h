#pragma once
// Dialogs built from the templates of resources/, with controls addressed by their IDs:
// what the program's dialog classes are written against.  A Dialog is the C++ object; its
// window exists from DoModal or Create until EndDialog (modal) or DestroyWindow, as a
// QDialog whose child widgets sit at the template's rectangles.  Each control's Qt object
// name is "c<ID>" (menu commands: "m<ID>").
//
// Handlers are bound in a derived class's constructor:
//     OnCommand(IDC_LOAD_FROM_FILE, Event::Click, [this] { OnLoadFromFile(); });
//     OnCommand(IDC_NETWORK, Event::SelChange, [this] { OnSelchangeNetwork(); });
// and window events by overriding OnInitDialog, OnOK, OnCancel, OnPaint, OnSysCommand,
// OnSetCursor, OnMouseActivate and OnDestroy.  Texts are byte strings (UTF-8 for the
// program's own); see platform/text.h for how a control shows them.

#include <QIcon>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boxes/message_box.h"
#include "resources/templates.h"

class QComboBox;
class QListWidget;
class QPainter;
class QWidget;

namespace veskarin {

class DialogWindow;
struct DialogBaseUnits;

// What a title bar holds besides the title, in pixels: the window manager's icon and
// buttons, and its margins.
inline constexpr int kTitleBarExtras = 112;
// The width a window needs for `title` in its title bar.
int TitleBarWidth(const QString& title);

enum class Event {
    Click,        // button click, menu command
    SelChange,    // combo box or list box: the user chose another entry
    TextChange,   // edit: its text changed (also when the program sets it)
    EditChange,   // editable combo box: the user typed into its edit
    DoubleClick,  // list box
};

// System commands, as the window system reports them.
inline constexpr unsigned SC_SIZE = 0xF000;
inline constexpr unsigned SC_MOVE = 0xF010;
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_CLOSE = 0xF060;

// The result of a combo or list operation that found nothing or failed.
inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

// A combo box of a dialog.  Operations on a missing control do nothing and return CB_ERR.
// Changes made through these calls raise no selection-change handler.
class ComboBox {
public:
    ComboBox(QComboBox* box, bool sorted) : m_box(box), m_sorted(sorted) {}
    // Appends, or inserts at its place in letter order (case ignored) when the box is sorted.
    int AddString(std::string_view text);
    int InsertString(int index, std::string_view text);  // -1: at the end
    void ResetContent();
    // ResetContent, then `texts` in their order at the end, in one step however many.
    void SetStrings(const std::vector<std::string>& texts);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);  // -1 clears the selection
    std::string GetLBText(int index) const;
    // First entry that begins with `prefix` (case ignored), searched from the entry after
    // `startAfter` to the end and then from the first entry; -1 searches from the first.
    int FindString(int startAfter, std::string_view prefix) const;
    int FindStringExact(int startAfter, std::string_view text) const;
    // FindString, then SetCurSel of what it found.
    int SelectString(int startAfter, std::string_view prefix);
    bool IsValid() const { return m_box != nullptr; }

private:
    QComboBox* m_box;
    bool m_sorted;
};

// A list box of a dialog; the same operations as ComboBox.
class ListBox {
public:
    ListBox(QListWidget* list, bool sorted) : m_list(list), m_sorted(sorted) {}
    int AddString(std::string_view text);
    int InsertString(int index, std::string_view text);
    void ResetContent();
    void SetStrings(const std::vector<std::string>& texts);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    std::string GetText(int index) const;
    int FindString(int startAfter, std::string_view prefix) const;
    int FindStringExact(int startAfter, std::string_view text) const;
    int SelectString(int startAfter, std::string_view prefix);
    // An entry with a check box of its own (the box appears at the first call), ticked or not.
    void SetCheck(int index, bool checked);
    bool GetCheck(int index) const;
    bool IsValid() const { return m_list != nullptr; }

private:
    QListWidget* m_list;
    bool m_sorted;
};

class Dialog {
public:
    explicit Dialog(int templateId, Dialog* parent = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally; returns the ID it was ended with (IDOK, IDCANCEL, the
    // closing button's ID), or -1 when its window was destroyed by DestroyWindow.
    int DoModal();
    // Creates and shows the window modelessly; OnInitDialog has run when it returns.
    bool Create();
    // Ends a modal dialog with `result`; hides a modeless one.
    void EndDialog(int result);
    // Destroys the window: OnDestroy runs, then the window and its controls go.
    void DestroyWindow();

    bool IsWindow() const;
    int TemplateId() const { return m_templateId; }
    const DialogTemplate& Template() const { return *m_template; }
    QWidget* Window() const;
    QWidget* GetDlgItem(int id) const;

    std::string GetWindowText() const;
    void SetWindowText(std::string_view text);
    std::string GetDlgItemText(int id) const;
    // Edits keep CR LF line ends in their texts ("\r\n" in, "\r\n" out).  Setting an edit's
    // text raises its TextChange handler when the text differs from what it was; on a
    // drop-down list it selects the entry of that text (case ignored), or none.
    void SetDlgItemText(int id, std::string_view text);
    bool IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, bool checked);
    // Checks `checkId` and unchecks the other radio buttons from firstId to lastId.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    void EnableItem(int id, bool enable);
    bool IsItemEnabled(int id) const;
    void ShowItem(int id, bool show);
    bool IsItemVisible(int id) const;
    // A progress bar at `value` of `maximum`; a maximum of 0 or less shows it busy.
    void SetProgress(int id, long long value, long long maximum);
    int GetProgress(int id) const;  // its value, -1 for a missing control
    ComboBox Combo(int id) const;
    ListBox List(int id) const;

    int MessageBox(std::string_view text, std::string_view caption = {}, unsigned flags = MB_OK);

    void SetIcon(const QIcon& icon);
    bool IsIconic() const;
    void CenterWindow();
    void Invalidate();

    // What a user does, delivered as the window system delivers it (tests use these too).
    // A click on a disabled or hidden control does nothing.
    void Click(int id);                  // button, or a menu command ID
    void ChooseItem(int id, int index);  // picks an entry of a combo or list box
    void PressEscape();
    void PressEnter();
    void SysCommand(unsigned command);  // close box, moving by the title bar, ...
    // A command as a menu or button sends it, without any check of the control.
    void SendCommand(int id);

protected:
    void OnCommand(int id, Event event, std::function<void()> handler);

    // The window and its controls exist; the default does nothing and returns true.
    virtual bool OnInitDialog();
    virtual void OnOK();      // default: EndDialog(IDOK)
    virtual void OnCancel();  // default: EndDialog(IDCANCEL)
    // Painting of the window's own surface (under its controls); the default paints nothing.
    virtual void OnPaint(QPainter& painter);
    // Default processing: SC_CLOSE arrives as Cancel; other commands need nothing more.
    virtual void OnSysCommand(unsigned command);
    virtual void OnSetCursor();
    virtual void OnMouseActivate();
    // The window is being destroyed; its controls still exist.
    virtual void OnDestroy();

private:
    friend class DialogWindow;
    void Dispatch(int id, Event event);
    void BuildWindow(bool modal);
    void BuildClientArea(int top, const DialogBaseUnits& base);
    void FinishWindow();
    QWidget* Control(int id) const;

    int m_templateId;
    const DialogTemplate* m_template;
    Dialog* m_parent;
    std::unique_ptr<DialogWindow> m_wnd;
    std::map<int, QPointer<QWidget>> m_controls;
    std::map<std::pair<int, Event>, std::function<void()>> m_handlers;
    bool m_modal = false;
    bool m_ended = false;
    bool m_running = false;  // inside the modal loop
    bool m_destroying = false;
    int m_result = 0;
};

// The top-level dialog window whose title is `title` exactly; null when there is none.
Dialog* FindWindowByTitle(std::string_view title);

// The dialog-unit base of a font: average character width and line height in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits BaseUnitsOf(const DialogTemplate& t);

}  // namespace veskarin
