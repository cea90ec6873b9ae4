#pragma once
// The embedded default: on a first start that finds no connection settings anywhere, the
// program offers to make a database of its own.  Yes makes the SQLite database
// $XDG_DATA_HOME/veskarin/veskarin.db and the user ODBC data source "Veskarin" on it (SQLite3
// driver), creates the tables without asking about each, offers to store the sample
// responses, and writes the program's own "Veskarin.ini" (LocalIniPath), so this start and
// every later one connects to it at once.  No leaves the start as it was (the connection
// dialog).  Where an earlier start made the database or the data source (a start in another
// folder, a settings file removed), the offer is to connect to it as it is: the samples are
// then offered only for a database without rows.

#include <string>
#include <vector>

#include "boxes/message_box.h"

namespace veskarin {

inline constexpr const char* kEmbeddedDsn = "Veskarin";
inline constexpr const char* kSqliteDriver = "SQLite3";

// $XDG_DATA_HOME/veskarin/veskarin.db ($HOME/.local/share when XDG_DATA_HOME is unset).
std::string EmbeddedDatabasePath();

// True when nothing would give the start a connection: no "odbc=" argument, and neither
// "Veskarin.ini" nor "KVQ.ini" names a data source.
bool NoConnectionSettings(const std::vector<std::string>& args, const std::string& localIni,
                          const std::string& systemIni);

// Asks and, on Yes, makes the embedded default as above.  Only when the SQLite3 driver is
// installed; true when "Veskarin.ini" now names the new data source.
bool OfferEmbeddedDefault(MessageBoxes& boxes, const std::string& localIni);

// Stores every sample response listed in `samplesDir`/samples.list through the connection
// to `dsn`, but for those whose channel has rows already, which are left out (their lines in
// `kept`: file and channel); the lines of the files that failed, empty when all went in.
std::vector<std::string> StoreSamples(const std::string& dsn, const std::string& samplesDir,
                                      std::vector<std::string>* kept = nullptr);

}  // namespace veskarin
