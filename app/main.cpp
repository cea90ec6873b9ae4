#include <QApplication>

#include "app/calibration_app.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The modeless amplitude-frequency windows never end the program; the main window does.
    QApplication::setQuitOnLastWindowClosed(false);
    veskarin::CCalibrationApp theApp(std::vector<std::string>(argv, argv + argc));
    theApp.InitInstance();
    return 0;
}
