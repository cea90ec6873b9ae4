#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace veskarin {

void ShowWaitCursor() {
    if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void ShowArrowCursor() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

bool IsWaitCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace veskarin
