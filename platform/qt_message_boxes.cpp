#include "platform/qt_message_boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "formats/translate.h"
#include "platform/test_script.h"
#include "platform/text.h"

namespace veskarin {

namespace {
// What a title bar takes beside its caption: the icon and the window buttons.
constexpr int kTitleBarExtra = 110;
}  // namespace

int QtMessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags) {
    if (Script* script = ActiveScript()) return script->boxes.MessageBox(text, caption, flags);

    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    QMessageBox box(owner);
    // Texts named by a constant are translated here, line by line; those put together from
    // pieces were translated piece by piece where they were made.
    box.setWindowTitle(FromBytes(TrLines(caption)));
    box.setText(ToControlLines(FromBytes(TrLines(text))));
    box.setTextFormat(Qt::PlainText);
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        const char* text;
        int id;
    };
    std::vector<Choice> choices;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        choices = {{QMessageBox::Ok, "OK", IDOK},
                   {QMessageBox::Cancel, TrNoop("Отмена"), IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{QMessageBox::Yes, TrNoop("Да"), IDYES}, {QMessageBox::No, TrNoop("Нет"), IDNO}};
        break;
    case MB_YESNOCANCEL:
        choices = {{QMessageBox::Yes, TrNoop("Да"), IDYES},
                   {QMessageBox::No, TrNoop("Нет"), IDNO},
                   {QMessageBox::Cancel, TrNoop("Отмена"), IDCANCEL}};
        break;
    default: choices = {{QMessageBox::Ok, "OK", IDOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    for (const Choice& c : choices)
        box.button(c.button)->setText(QString::fromStdString(Tr(c.text)));
    box.setDefaultButton(choices.front().button);
    // Esc answers where the box has a way out: Cancel, or OK when OK is all there is.
    if (buttons & QMessageBox::Cancel) {
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (choices.size() == 1) {
        box.setEscapeButton(QMessageBox::Ok);
    }
    // Wide enough for its caption, which the window manager would otherwise cut short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const int width =
            QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice& c : choices) {
        if (c.button == pressed) return c.id;
    }
    return choices.size() == 1 ? IDOK : IDCANCEL;
}

MessageBoxes& AppMessageBoxes() {
    static QtMessageBoxes boxes;
    return boxes;
}

}  // namespace veskarin
