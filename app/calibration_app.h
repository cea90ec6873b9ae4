#pragma once
// The application object: runs the main window modally and ends when it closes.

#include <string>
#include <vector>

namespace veskarin {

class CCalibrationApp {
public:
    explicit CCalibrationApp(std::vector<std::string> args) : m_args(std::move(args)) {}

    // Runs the main window; false: the application ends once it has closed.
    bool InitInstance();

private:
    std::vector<std::string> m_args;
};

}  // namespace veskarin
