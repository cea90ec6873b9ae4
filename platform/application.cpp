#include "platform/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace veskarin {

void SetUpApplication(QApplication& app) {
    QApplication::setQuitOnLastWindowClosed(false);
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace veskarin
