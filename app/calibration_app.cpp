#include "app/calibration_app.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/calibration_dlg.h"
#include "app/first_start.h"
#include "app/settings.h"
#include "browse/station_prefetch.h"
#include "formats/arguments.h"
#include "settings/connection_settings.h"
#include "platform/qt_message_boxes.h"

namespace veskarin {

namespace {

// With VESKARIN_EXIT_WHEN_SHOWN set in the environment, the process ends (status 0, nothing
// torn down) as soon as the main window is shown and painted with its lists filled: how the
// start-up is timed as a whole process.  The window fills its lists before it is shown.
void ExitWhenShown(const Dialog& main) {
    if (!std::getenv("VESKARIN_EXIT_WHEN_SHOWN")) return;
    auto* poll = new QTimer(qApp);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [&main] {
        const QWidget* window = main.Window();
        if (!window || !window->isVisible()) return;
        QApplication::processEvents();  // the first paint
        std::fflush(nullptr);
        std::_Exit(0);
    });
    poll->start();
}

// The settings the main window connects with first, as it finds them (see
// CCalibrationDlg::OnInitDialog): the command line's when it gives four arguments or more,
// otherwise the settings files'; none when they name no data source.  Read without a word:
// the window tells what it must.
std::optional<ConnectionSettings> FirstConnectionSettings(const std::vector<std::string>& args) {
    ConnectionSettings first;
    if (args.size() > 4) {
        ConnectionArguments given =
            ReadConnectionArguments(std::span<const std::string>(args).subspan(1));
        first.dsn = given.dataSource.value_or("");
        first.user = given.user.value_or("");
        if (given.password) {
            first.password = *given.password;
            WipeSecret(*given.password);
        }
    } else {
        first = FindStartSettings().settings;
    }
    if (first.dsn.empty()) return std::nullopt;
    return first;
}

}  // namespace

CCalibrationApp::CCalibrationApp(std::vector<std::string> args) : m_args(std::move(args)) {}

CCalibrationApp::~CCalibrationApp() = default;

void CCalibrationApp::StartReadingStations() {
    if (std::optional<ConnectionSettings> first = FirstConnectionSettings(m_args)) {
        m_stations = std::make_unique<StationPrefetch>(first->dsn, first->user, first->password);
        WipeSecret(first->password);
    }
}

bool CCalibrationApp::InitInstance() {
    // A first start with no settings anywhere may make the program's own database, whose
    // settings file the main window then reads like any other.
    if (NoConnectionSettings(m_args, LocalIniPath(), SystemIniPath()))
        OfferEmbeddedDefault(AppMessageBoxes(), LocalIniPath());
    CCalibrationDlg dlg(m_args);
    dlg.m_pStationPrefetch = m_stations.get();
    ExitWhenShown(dlg);
    dlg.DoModal();
    return false;
}

}  // namespace veskarin
