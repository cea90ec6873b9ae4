#pragma once
// What the logic has to tell the operator, as a value: the text, the caption and its weight.
// The logic returns notices in the order they arise; the window shows each as a message box
// (boxes/message_box.h: ShowNotice) and the companion prints it.  Texts named by a
// constant stay untranslated here, as the boxes translate them.

#include <string>
#include <vector>

#include "formats/translate.h"

namespace veskarin {

enum class NoticeKind {
    Plain,        // no icon
    Information,  // a success
    Warning,      // refused or failed: the exclamation mark
    Error,        // the error icon
};

struct Notice {
    std::string text;
    std::string caption;  // empty: the program's name
    NoticeKind kind = NoticeKind::Warning;

    bool operator==(const Notice&) const = default;
};

using Notices = std::vector<Notice>;

// Texts several commands tell: the caption of a query that failed, and a write that succeeded
// (a stored row, an exported row, a written curve file).
inline constexpr const char* kUnknownErrorCaption = TrNoop("Неизвестная ошибка");
inline constexpr const char* kWriteDoneText = TrNoop("Запись прошла успешно!");

}  // namespace veskarin
