#include "platform/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace veskarin {

namespace {

std::string g_failureLine;
QtMessageHandler g_qtHandler = nullptr;

void WhileStarting(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fputs(g_failureLine.c_str(), stderr);
    std::fflush(stderr);
    ::_exit(1);
}

}  // namespace

void ExitQuietlyWithoutWindowSystem(std::string line) {
    g_failureLine = std::move(line);
    g_qtHandler = qInstallMessageHandler(WhileStarting);
}

void KeepWindowSystemMessages() { qInstallMessageHandler(g_qtHandler); }

void SetUpApplication(QApplication& app, const std::string& language) {
    QApplication::setQuitOnLastWindowClosed(false);
    if (language == "en") {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return;
    }
    // The framework's own dialogs (file, print) speak Russian like the program.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace veskarin
