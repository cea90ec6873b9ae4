#include "boxes/message_box.h"

namespace veskarin {

// The box of a notice: its text and caption, MB_OK and the icon of its kind.
int ShowNotice(MessageBoxes& boxes, const Notice& notice) {
    unsigned icon = 0;
    switch (notice.kind) {
    case NoticeKind::Plain: break;
    case NoticeKind::Information: icon = MB_ICONINFORMATION; break;
    case NoticeKind::Warning: icon = MB_ICONEXCLAMATION; break;
    case NoticeKind::Error: icon = MB_ICONERROR; break;
    }
    return boxes.MessageBox(notice.text, notice.caption, MB_OK | icon);
}

// Every notice, in order.
void ShowNotices(MessageBoxes& boxes, const Notices& notices) {
    for (const Notice& n : notices) ShowNotice(boxes, n);
}

}  // namespace veskarin
