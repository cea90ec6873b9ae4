#include <QApplication>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/calibration_app.h"
#include "app/command_line.h"
#include "formats/arguments.h"
#include "platform/application.h"
#include "translations/translations.h"

int main(int argc, char** argv) {
    // Before anything else: the password out of the process list and no core dump to hold it.
    std::vector<std::string> args = veskarin::TakeArguments(argc, argv);
    veskarin::KeepOutOfCoreDumps();
    veskarin::ProgramOptions options = veskarin::ParseProgramOptions(args);
    for (std::string& arg : args) veskarin::WipeSecret(arg);
    const std::string language = veskarin::InterfaceLanguage(options.language);
    veskarin::InstallTranslations(language);
    // --help and --version are answered here, before anything of the window system is touched,
    // so they work on a terminal without a display.
    if (options.stop != veskarin::ProgramOptions::Stop::No) {
        const int status = veskarin::StopStatus(options);
        std::fputs(veskarin::StopText(options).c_str(), status == 0 ? stdout : stderr);
        return status;
    }
    // Without a display Qt would abort with a core dump and a word about reinstalling: the
    // program says what it needs instead, before and while the window system starts.
    if (veskarin::NoDisplay()) {
        std::fputs(veskarin::NoDisplayText().c_str(), stderr);
        return 1;
    }
    veskarin::ExitQuietlyWithoutWindowSystem(veskarin::NoDisplayText());
    // Moved, so that the window holds the one copy of the arguments it reads the connection from.
    veskarin::CCalibrationApp theApp(std::move(options.args));
    // The station list is read while the window system starts and the window is built.
    theApp.StartReadingStations();
    QApplication app(argc, argv);
    veskarin::KeepWindowSystemMessages();
    veskarin::SetUpApplication(app, language);
    theApp.InitInstance();
    return 0;
}
