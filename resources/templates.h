#pragma once
// The program's dialog templates and its menu, as data: every control with its ID, kind,
// style, rectangle in dialog units and caption.  The window layer builds its windows from
// these; nothing here depends on a window framework.

#include <span>

namespace veskarin {

// Template IDs.
inline constexpr int IDD_CALIBRATION = 102;    // main window
inline constexpr int IDD_CONNECT = 130;        // connection
inline constexpr int IDR_MAINMENU = 131;       // main menu
inline constexpr int IDD_INTERVAL = 133;       // choice of time interval
inline constexpr int IDD_AMP_FREQ = 134;       // amplitude-frequency response
inline constexpr int IDD_SAVE_SETTINGS = 135;  // saving the settings at exit
inline constexpr int IDD_DATE_EDITOR = 136;    // date editor
inline constexpr int IDD_FILE_FORMAT = 139;    // file format choice
inline constexpr int IDD_DATA_SOURCES = 140;   // data-source editor: the list
inline constexpr int IDD_DATA_SOURCE = 141;    // data-source editor: one source
inline constexpr int IDD_BLOCK_CHOICE = 142;   // which block of a file of several to load
inline constexpr int IDI_PROGRAM = 128;        // the program's icon

// A control without an ID of its own (labels, group boxes).
inline constexpr int IDC_STATIC = -1;

enum class ControlKind {
    PushButton,
    GroupBox,
    Label,
    Edit,
    ComboBox,
    ListBox,
    RadioButton,
    CheckBox,
    Frame,  // a plain rectangle (the graph area)
};

// Control styles; combine with |.
namespace cs {
inline constexpr unsigned Default = 1u << 0;       // push button: the default button
inline constexpr unsigned ReadOnly = 1u << 1;      // edit
inline constexpr unsigned MultiLine = 1u << 2;     // edit
inline constexpr unsigned VScroll = 1u << 3;       // edit, list box
inline constexpr unsigned Password = 1u << 4;      // edit: characters masked
inline constexpr unsigned Sorted = 1u << 5;        // combo box, list box
inline constexpr unsigned DropDownList = 1u << 6;  // combo box: not editable
inline constexpr unsigned Auto = 1u << 7;          // radio button, check box: checks itself
inline constexpr unsigned TextLeft = 1u << 8;      // radio button, check box
inline constexpr unsigned Centre = 1u << 9;        // label, group box caption
inline constexpr unsigned Hidden = 1u << 10;
inline constexpr unsigned Disabled = 1u << 11;
inline constexpr unsigned Notify = 1u << 12;       // list box: reports selection changes
inline constexpr unsigned Group = 1u << 13;        // first control of a radio-button group
inline constexpr unsigned WhiteRect = 1u << 14;    // frame: white fill
inline constexpr unsigned Sunken = 1u << 15;       // frame: sunken border
inline constexpr unsigned MultiLineButton = 1u << 16;  // push button: caption on two lines
}  // namespace cs

// Window styles of a dialog.
namespace ds {
inline constexpr unsigned Caption = 1u << 0;
inline constexpr unsigned SysMenu = 1u << 1;  // system menu and close box
inline constexpr unsigned MinimizeBox = 1u << 2;
}  // namespace ds

struct RectDlu {
    int x, y, cx, cy;
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    unsigned style;
    RectDlu dlu;
    const char* caption;  // UTF-8; "\n", "\r" or "\r\n" break a two-line button caption
};

struct DialogTemplate {
    int id;
    const char* title;
    int cx, cy;  // client size in dialog units
    const char* font;
    int pointSize;
    unsigned style;
    std::span<const ControlTemplate> controls;
    int menuId;  // 0: no menu
};

struct MenuItem {
    const char* text;  // "&" marks the mnemonic
    int commandId;     // 0 for a pop-up
    std::span<const MenuItem> popup;
};

struct MenuTemplate {
    int id;
    std::span<const MenuItem> items;
};

// The template or menu with that ID; null when there is none.
const DialogTemplate* FindDialogTemplate(int id);
const MenuTemplate* FindMenuTemplate(int id);
// Every line of every caption, title and menu text that is translated, for the translation.
std::span<const char* const> TemplateTexts();
// Every dialog template, in ID order.
std::span<const DialogTemplate> AllDialogTemplates();

}  // namespace veskarin
