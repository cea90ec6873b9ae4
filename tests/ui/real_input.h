#pragma once
// Input as a person gives it: mouse clicks and keys sent through the window system's own
// path (QTest on the top-level window), so that modality, focus and the order of the
// framework's signals are those of a real session, not the program's own calls.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

#include "platform/dialog.h"

namespace veskarin::test {

inline QWindow* TopWindowOf(QWidget* w) {
    QWidget* top = w->window();
    if (!top->windowHandle()) top->winId();
    return top->windowHandle();
}

// A left click at `at` (the widget's centre by default), in the widget's coordinates.
inline void ClickWidget(QWidget* w, QPoint at = QPoint(-1, -1)) {
    if (at.x() < 0) at = w->rect().center();
    QTest::mouseClick(TopWindowOf(w), Qt::LeftButton, {}, w->mapTo(w->window(), at));
    QCoreApplication::processEvents();
}

inline void ClickControl(Dialog& d, int id) {
    QWidget* w = d.GetDlgItem(id);
    ASSERT_NE(w, nullptr) << id;
    ClickWidget(w);
}

// A click on row `row` of a list box.
inline void ClickRow(Dialog& d, int id, int row) {
    auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(id));
    ASSERT_NE(list, nullptr) << id;
    const QRect r = list->visualItemRect(list->item(row));
    ClickWidget(list->viewport(), r.center());
}

// Keys go to the window of `d`, to whatever has its focus there.
inline void Key(Dialog& d, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(TopWindowOf(d.Window()), key, mods);
    QCoreApplication::processEvents();
}

inline void Type(Dialog& d, const std::string& text) {
    for (char c : text) {
        QTest::keyClick(TopWindowOf(d.Window()), c);
    }
    QCoreApplication::processEvents();
}

// Replaces the text of an edit as a person does: a click into it, select all, type.
inline void TypeInto(Dialog& d, int id, const std::string& text) {
    ClickControl(d, id);
    Key(d, Qt::Key_A, Qt::ControlModifier);
    Type(d, text);
}

// Runs `body` once `d` runs its real modal loop, then ends the dialog with IDCANCEL if the
// body left it open, so a failing check never leaves the test waiting.
inline int WhileModal(Dialog& d, std::function<void()> body) {
    QTimer::singleShot(0, [&d, body] {
        body();
        if (d.IsWindow() && d.Window()->isVisible()) d.EndDialog(IDCANCEL);
    });
    return d.DoModal();
}

}  // namespace veskarin::test
