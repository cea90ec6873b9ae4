#pragma once
// What the logic has to tell the operator, as a value: the text, the caption and its weight.
// The logic returns notices in the order they arise; the window shows each as a message box
// (boxes/message_box.h: ShowNotice) and the companion prints it.  Texts named by a
// constant stay untranslated here, as the boxes translate them.

#include <string>
#include <vector>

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

}  // namespace veskarin
