#include <QApplication>

#include "app/calibration_app.h"
#include "formats/arguments.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    veskarin::SetUpApplication(app);
    veskarin::CCalibrationApp theApp(std::vector<std::string>(argv, argv + argc));
    veskarin::WipePasswordArguments(argc, argv);
    theApp.InitInstance();
    return 0;
}
