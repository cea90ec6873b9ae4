#pragma once
// The record browser of the main window's left panel: five selectors (network, station,
// channel, location, interval) filled one from the other by queries on the open connection,
// and the row they name shown with its text, calibration value, frequency and units.  The
// cascade runs station first or network first.  Each step takes the remembered selection and
// the browser's state as values and changes them; what the operator must be told comes back
// as notices, in the order it arose.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browse/selector.h"
#include "db/connection.h"
#include "formats/notice.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "model/channel_id.h"

namespace veskarin {

// What the browser remembers between steps: the view, the cascade's order and the selection
// it restores after a refill.
struct BrowserMemory {
    bool viewSac = true;
    bool stationFirst = true;
    bool restoreSelection = false;
    // Set when a remembered code was missing from its list (the window then loads the file
    // the command line named).
    bool loadFileAfterFill = false;
    ChannelId channel;
    std::string time;  // the interval entry's text, matched by prefix
};

// The row the selectors name, as the panel shows it.
struct ShownRow {
    std::string text;  // the stored text of the view, CR LF line ends
    std::string sens, freq;
    std::string sensLabel = "SENS", freqLabel = "FREQ";
    unsigned writes = 0;  // counts the changes, as Selector::fills does
};

// The browser's state: the five selectors and the shown row.
struct BrowserView {
    Selector network, station, channel, location, interval;
    ShownRow row;

    // The selected codes, each cut to kMaxCodeLength.
    ChannelId SelectedChannel() const;
    // The start of the selected interval; none without a selection.
    std::optional<SQL_TIMESTAMP_STRUCT> SelectedStart() const;
};

// The text shown for a stored text: each "|", LF or CR LF ends a line (CR LF), and each TAB
// is shown as one blank.
std::string ShownStoredText(std::string_view stored);

// What a step starts from: filling the leading list, or the operator's choice in a selector.
// View: the operator chose the view; the row is shown again in that view.  Refill: Fill after
// a change to the shown row, in the view it was changed in.  Every other step that shows a
// row turns the view to the family the row holds when it holds only the other.
enum class BrowserStep { Fill, Network, Station, Channel, Location, Interval, View, Refill };

// Runs one step of the cascade and the steps it leads to.  Station first the lists fill
// station, network, channel, location, interval; network first network, station, channel,
// location, interval; each list below the chosen one is refilled from the selections above
// it.  A list selects its first entry, or, while the selection is to be restored, the first
// entry that begins with the remembered code (letter case ignored; network first, the channel
// search starts at the second entry); a remembered channel, location or, network first,
// station that is missing sets loadFileAfterFill.  The row shown ends the restoring.  A list
// that stays empty or a query that fails (a notice) empties the whole browser; without a
// statement the step changes nothing.  `allStations`, when given, is the list of every
// station read already (ReadAllStations, on the same database a moment before): a station-first
// fill takes it for its query of every station.
Notices Browse(const DbConnection& db, BrowserStep step, BrowserMemory& memory, BrowserView& view,
               std::optional<std::vector<std::string>> allStations = std::nullopt);

// The code of every station, as a station-first fill reads them (in the server's order); none
// when no statement can be had or the query fails.
std::optional<std::vector<std::string>> ReadAllStations(const DbConnection& db);

// Empties the lists, the values and the text; the labels go back to "SENS" and "FREQ".
void ClearBrowser(BrowserView& view);

// Shows `id` at the interval whose entry begins with `time`: remembers them, refills the
// browser and tells whether exactly this row is now selected (the browser selects by prefix).
// When it is, the station list holds only the row's station (the table is not listed).
struct ShowRowOutcome {
    bool shown = false;
    Notices notices;
};
ShowRowOutcome ShowExactRow(const DbConnection& db, const ChannelId& id, const std::string& time,
                            BrowserMemory& memory, BrowserView& view);

}  // namespace veskarin
