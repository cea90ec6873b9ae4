#include "import/ui/fdsn_fetch_dlg.h"

#include <algorithm>
#include <cstdlib>

#include "formats/translate.h"
#include "settings/profile_file.h"
#include "resources/templates.h"

namespace veskarin {

namespace {

constexpr const char* kFetchCaption = TrNoop("Загрузка с сервера FDSN");

constexpr int kInputs[] = {IDC_FDSN_SERVICE, IDC_FDSN_NETWORK, IDC_FDSN_STATION,
                           IDC_FDSN_LOCATION, IDC_FDSN_CHANNEL, IDC_FDSN_START,
                           IDC_FDSN_END,      IDOK};

std::vector<std::string> OwnServices(const std::string& path) {
    std::vector<std::string> own;
    for (int i = 1; i <= kMostOwnServices; ++i) {
        const std::string s =
            GetPrivateProfileString(kFdsnSection, "SERVICE" + std::to_string(i), "", path);
        if (!s.empty()) own.push_back(s);
    }
    return own;
}

int Seconds(const std::string& path, const char* key, int fallback) {
    const std::string text = GetPrivateProfileString(kFdsnSection, key, "", path);
    const int value = std::atoi(text.c_str());
    return value > 0 ? value : fallback;
}

std::string ByteCountText(std::int64_t received, std::int64_t total) {
    std::string text = Tr("Получено байт:") + " " + std::to_string(received);
    if (total > 0) text += Tr(" из ") + std::to_string(total);
    return text;
}

}  // namespace

std::vector<std::string> OfferedServices(const std::string& settingsPath) {
    std::vector<std::string> offered = KnownStationServices();
    for (const std::string& s : OwnServices(settingsPath))
        if (std::find(offered.begin(), offered.end(), s) == offered.end()) offered.push_back(s);
    return offered;
}

FetchSettings FetchSettingsOf(const std::string& settingsPath) {
    FetchSettings settings;
    settings.connectTimeoutSeconds =
        Seconds(settingsPath, "CONNECT_TIMEOUT", settings.connectTimeoutSeconds);
    settings.overallTimeoutSeconds = Seconds(settingsPath, "TIMEOUT", settings.overallTimeoutSeconds);
    return settings;
}

void RememberService(const std::string& settingsPath, const std::string& service) {
    WritePrivateProfileString(kFdsnSection, "LAST", service, settingsPath);
    const std::vector<std::string>& known = KnownStationServices();
    if (std::find(known.begin(), known.end(), service) != known.end()) return;
    std::vector<std::string> own = OwnServices(settingsPath);
    own.erase(std::remove(own.begin(), own.end(), service), own.end());
    own.insert(own.begin(), service);
    own.resize(std::min<std::size_t>(own.size(), kMostOwnServices));
    for (std::size_t i = 0; i < own.size(); ++i)
        WritePrivateProfileString(kFdsnSection, "SERVICE" + std::to_string(i + 1), own[i],
                                  settingsPath);
}

CFdsnFetchDlg::CFdsnFetchDlg(std::string settingsPath, Dialog* parent)
    : Dialog(IDD_FDSN_FETCH, parent), m_settingsPath(std::move(settingsPath)) {}

bool CFdsnFetchDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    ComboBox services = Combo(IDC_FDSN_SERVICE);
    for (const std::string& s : OfferedServices(m_settingsPath)) services.AddString(s);
    const std::string last = GetPrivateProfileString(kFdsnSection, "LAST", "", m_settingsPath);
    SetDlgItemText(IDC_FDSN_SERVICE, last.empty() ? KnownStationServices().front() : last);
    ShowItem(IDC_FDSN_PROGRESS, false);
    return true;
}

void CFdsnFetchDlg::ShowFetching(bool fetching) {
    m_fetching = fetching;
    for (int id : kInputs) EnableItem(id, !fetching);
    ShowItem(IDC_FDSN_PROGRESS, fetching);
    SetProgress(IDC_FDSN_PROGRESS, 0, 0);
    SetDlgItemText(IDC_FDSN_STATUS, fetching ? Tr("Запрос отправлен, ждём ответа…") : "");
}

void CFdsnFetchDlg::OnOK() {
    if (m_fetching) return;
    StationQuery query{.service = GetDlgItemText(IDC_FDSN_SERVICE),
                       .network = GetDlgItemText(IDC_FDSN_NETWORK),
                       .station = GetDlgItemText(IDC_FDSN_STATION),
                       .location = GetDlgItemText(IDC_FDSN_LOCATION),
                       .channel = GetDlgItemText(IDC_FDSN_CHANNEL),
                       .starttime = GetDlgItemText(IDC_FDSN_START),
                       .endtime = GetDlgItemText(IDC_FDSN_END)};
    std::string fault;
    if (!StationQueryUrl(query, fault)) {
        MessageBox(fault, kFetchCaption, MB_ICONEXCLAMATION);
        return;
    }
    m_cancel = false;
    ShowFetching(true);
    FetchWatch watch;
    watch.progress = [this](std::int64_t received, std::int64_t total) {
        SetProgress(IDC_FDSN_PROGRESS, received, total);
        SetDlgItemText(IDC_FDSN_STATUS, ByteCountText(received, total));
    };
    watch.cancelled = [this] { return m_cancel; };
    StationFetch fetch = FetchStationXml(query, FetchSettingsOf(m_settingsPath), watch);
    ShowFetching(false);
    if (fetch.outcome == FetchOutcome::Cancelled || m_cancel) {
        EndDialog(IDCANCEL);
        return;
    }
    m_file = FetchedResponseFile(fetch);
    if (m_file.status != LOAD_OK) {
        MessageBox(m_file.message, kFetchCaption, MB_ICONEXCLAMATION);
        return;
    }
    RememberService(m_settingsPath, query.service);
    EndDialog(IDOK);
}

void CFdsnFetchDlg::OnCancel() {
    // During the request Cancel stops it; the request's own loop then ends the dialog.
    if (m_fetching) {
        m_cancel = true;
        SetDlgItemText(IDC_FDSN_STATUS, Tr("Запрос прерывается…"));
        return;
    }
    Dialog::OnCancel();
}

}  // namespace veskarin
