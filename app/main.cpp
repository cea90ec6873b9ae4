#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "app/calibration_app.h"
#include "app/command_line.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    // --help and --version are answered here, before anything of the window system is touched,
    // so they work on a terminal without a display.
    const veskarin::ProgramOptions options =
        veskarin::ParseProgramOptions(std::vector<std::string>(argv, argv + argc));
    if (options.exitStatus) {
        std::fputs(options.output.c_str(), *options.exitStatus == 0 ? stdout : stderr);
        return *options.exitStatus;
    }
    QApplication app(argc, argv);
    veskarin::SetUpApplication(app, options.language);
    veskarin::CCalibrationApp theApp(options.args);
    theApp.InitInstance();
    return 0;
}
