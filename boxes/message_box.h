#pragma once
// Message boxes and questions, as the windows and the companion ask them: a text, a caption,
// the buttons and an icon in, the pressed button out.  The window layer shows them over Qt;
// tests answer them from a script and keep every box.

#include <string>
#include <string_view>

#include "formats/notice.h"

namespace veskarin {

// Buttons (low nibble) and icons, with the values the program's first platform gave them.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_TYPEMASK = 0x0F;
inline constexpr unsigned MB_ICONMASK = 0xF0;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The caption of a box that has none of its own.
inline constexpr std::string_view kProgramName = "Veskarin";

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows one box and returns the pressed button (IDOK, IDCANCEL, IDYES, IDNO).
    // An empty caption becomes the program's name.
    int MessageBox(std::string_view text, std::string_view caption = {}, unsigned flags = MB_OK) {
        return Show(text, caption.empty() ? kProgramName : caption, flags);
    }

protected:
    virtual int Show(std::string_view text, std::string_view caption, unsigned flags) = 0;
};

// The box of a notice: its text and caption, MB_OK and the icon of its kind.
int ShowNotice(MessageBoxes& boxes, const Notice& notice);

// Every notice, in order.
void ShowNotices(MessageBoxes& boxes, const Notices& notices);

}  // namespace veskarin
