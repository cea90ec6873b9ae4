#pragma once
// The application object: runs the main window modally and ends when it closes.

#include <memory>
#include <string>
#include <vector>

namespace veskarin {

class StationPrefetch;

class CCalibrationApp {
public:
    explicit CCalibrationApp(std::vector<std::string> args);
    // Waits for the reading of the station list, when one was started.
    ~CCalibrationApp();

    // Starts reading the station list beside the start (StationPrefetch), on the settings the
    // main window tries first; before the window system starts, so that it has the longest
    // lead.  Nothing when the settings name no data source.
    void StartReadingStations();
    // Runs the main window; false: the application ends once it has closed.
    bool InitInstance();

private:
    std::vector<std::string> m_args;
    std::unique_ptr<StationPrefetch> m_stations;
};

}  // namespace veskarin
