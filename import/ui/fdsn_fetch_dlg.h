#pragma once
// The request of responses from a data centre's FDSN station service: the service (the large
// data centres' addresses, then the operator's own, remembered in the settings file), the
// codes with wildcards and the optional times.  "Запросить" runs the request in the dialog,
// with the bytes received on its progress bar; Cancel stops it.  After OK the answer's blocks
// are in m_file; a refused request says why and leaves the dialog open, a cancelled one says
// nothing.

#include <string>
#include <vector>

#include "fetch/station_fetch.h"
#include "import/response_blocks.h"
#include "platform/dialog.h"

namespace veskarin {

// The settings file's section of the fetch: SERVICE1.. (the operator's own addresses), LAST
// (the one used last), CONNECT_TIMEOUT and TIMEOUT (seconds).
inline constexpr const char* kFdsnSection = "FDSN";
inline constexpr int kMostOwnServices = 20;

// The list the dialog offers: the known services, then the operator's own from the file.
std::vector<std::string> OfferedServices(const std::string& settingsPath);
// The timeouts of the settings file, or their defaults.
FetchSettings FetchSettingsOf(const std::string& settingsPath);
// Remembers `service` as the one used last and, when it is none of the offered ones, as the
// operator's own (the newest first, at most kMostOwnServices).
void RememberService(const std::string& settingsPath, const std::string& service);

class CFdsnFetchDlg : public Dialog {
public:
    CFdsnFetchDlg(std::string settingsPath, Dialog* parent);

    ResponseFile m_file;  // after OK: the answer's blocks

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowFetching(bool fetching);

    std::string m_settingsPath;
    bool m_fetching = false;
    bool m_cancel = false;
};

}  // namespace veskarin
