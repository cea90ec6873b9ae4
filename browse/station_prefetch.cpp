#include "browse/station_prefetch.h"

#include <utility>

#include "browse/record_browser.h"
#include "browse/selector.h"

namespace veskarin {

StationPrefetch::StationPrefetch(std::string_view dsn, std::string_view user,
                                 std::string_view password) {
    // A data source whose driver is SQLite's is not even connected to.
    if (DbmsKind kind{}; DriverServerKind(std::string(dsn).c_str(), kind) && kind == DBMS_SQLITE)
        return;
    m_db.SetSettings(dsn, user, password);
    m_thread = std::thread([this] {
        // A refusal is the window's to tell, on its own connection.
        if (!m_db.Connect()) return;
        if (m_db.m_nDbmsKind != DBMS_SQLITE) {
            m_stations = ReadAllStations(m_db);
            // Put in list order here, so that the window's fill finds it in order.
            if (m_stations) SortForList(*m_stations);
        }
        m_db.Disconnect();
    });
}

StationPrefetch::~StationPrefetch() { Join(); }

void StationPrefetch::Join() {
    if (m_thread.joinable()) m_thread.join();
}

std::optional<std::vector<std::string>> StationPrefetch::Take(const DbConnection& db) {
    Join();
    std::optional<std::vector<std::string>> taken = std::exchange(m_stations, std::nullopt);
    const bool same = db.IsOpen() && std::string_view(db.m_szDSN) == m_db.m_szDSN &&
                      std::string_view(db.m_szUser) == m_db.m_szUser &&
                      db.m_szPassword == m_db.m_szPassword;
    // Asked once: the settings go now.
    m_db.SetSettings("", "", "");
    if (!same) return std::nullopt;
    return taken;
}

}  // namespace veskarin
