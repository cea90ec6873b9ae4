#pragma once
// The list of every station read on a connection of its own while the window system starts,
// the main window is built and its own connection checks the tables: on a large table that
// query takes the longest of the start.  The list is read once, at the start, and serves the
// window's first fill only when the window connected with the very same settings; the window
// alone knows whether anything came between (a question, a changed table) and then leaves it
// unused.

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "db/connection.h"

namespace veskarin {

class StationPrefetch {
public:
    // Starts connecting to `dsn` as `user` and reading the station list on a thread of its
    // own.  On a file database (SQLite), which answers without a round trip, nothing is read.
    StationPrefetch(std::string_view dsn, std::string_view user, std::string_view password);
    // Waits for the thread; the settings' password is wiped with the connection.
    ~StationPrefetch();
    StationPrefetch(const StationPrefetch&) = delete;
    StationPrefetch& operator=(const StationPrefetch&) = delete;

    // Waits for the reading, then gives the list (in the server's order) when it was read on
    // the data source, login and password `db` is connected with; none otherwise, when the
    // reading failed, and on every later call.
    std::optional<std::vector<std::string>> Take(const DbConnection& db);

private:
    void Join();

    DbConnection m_db;  // the thread's alone until it is joined
    std::optional<std::vector<std::string>> m_stations;
    std::thread m_thread;
};

}  // namespace veskarin
