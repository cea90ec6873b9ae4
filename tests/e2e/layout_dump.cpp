// Prints where the program puts the controls of every dialog template and the items of its
// menu bar, in pixels from the top-left corner of the window's client area, as JSON:
//   {"102": {"controls": {"1025": [x, y, w, h], ...}, "menu": {"Ачх": [x, y, w, h], ...},
//            "rows": {"1070": [x, y, w, h] of a list box's first row}}, ...}
// The end-to-end cases run it on their own display, so that the fonts are those the program
// gets there, and click at these places inside the windows they find by title.

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenuBar>
#include <QWidget>

#include <cstdio>

#include "platform/application.h"
#include "platform/dialog.h"
#include "resources/templates.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    veskarin::SetUpApplication(app);
    using namespace veskarin;
    auto rect = [](const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; };
    QJsonObject all;
    for (int id :
         {IDD_CALIBRATION, IDD_CONNECT, IDD_INTERVAL, IDD_AMP_FREQ, IDD_SAVE_SETTINGS,
          IDD_DATE_EDITOR, IDD_FILE_FORMAT, IDD_DATA_SOURCES, IDD_DATA_SOURCE, IDD_BLOCK_CHOICE,
          IDD_FDSN_FETCH, IDD_BLOCK_STORE}) {
        Dialog dlg(id);
        if (!dlg.Create()) continue;
        QWidget* window = dlg.Window();
        QJsonObject controls, menu, rows;
        for (const ControlTemplate& c : dlg.Template().controls) {
            QWidget* w = dlg.GetDlgItem(c.id);
            if (!w) continue;
            controls[QString::number(c.id)] =
                rect(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
            // A list box's first row, with two entries in it: the rows follow at its height.
            if (auto* list = qobject_cast<QListWidget*>(w)) {
                list->addItem(QStringLiteral("0"));
                list->addItem(QStringLiteral("1"));
                const QRect r = list->visualItemRect(list->item(0));
                rows[QString::number(c.id)] =
                    rect(QRect(list->viewport()->mapTo(window, r.topLeft()), r.size()));
                list->clear();
            }
        }
        if (auto* bar = window->findChild<QMenuBar*>()) {
            for (QAction* a : bar->actions()) {
                menu[a->text().remove(QChar('&'))] =
                    rect(bar->actionGeometry(a).translated(bar->pos()));
            }
        }
        all[QString::number(id)] =
            QJsonObject{{"controls", controls}, {"menu", menu}, {"rows", rows}};
        dlg.DestroyWindow();
    }
    std::fputs(QJsonDocument(all).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}
