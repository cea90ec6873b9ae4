#pragma once
// The main window's left panel: the record browser's handlers, export to a file, deletion
// and the date editor, on the window's own controls and connection.  The panel keeps what
// the browser remembers (the view, the order, the selection to restore) and the browser's
// state; the window, the connection and the busy flag are the main window's.  The state
// meets the controls in two places only: the operator's choices are read before a step
// (ReadChoices) and what the step changed is written after it (Show).

#include <optional>
#include <string>
#include <vector>

#include "browse/record_browser.h"
#include "db/connection.h"
#include "model/channel_id.h"
#include "platform/dialog.h"

namespace veskarin {

class BrowsePanel {
public:
    // `dialog` is the main window, whose controls the panel reads and writes; `busy` is its
    // flag of a command under way.
    BrowsePanel(Dialog& dialog, DbConnection& db, bool& busy)
        : m_dlg(dialog), m_db(db), m_bBusy(busy) {}

    // The view, the cascade's order and the selection the browser restores.
    BrowserMemory m_memory;

    // The record selectors; the browser fills them.  `allStations`: the list of every station
    // when it was read already (ReadAllStations).
    void FillSelectors(std::optional<std::vector<std::string>> allStations = std::nullopt);
    void OnSelchangeNetwork();
    void OnSelchangeStation();
    void OnSelchangeChannel();
    void OnSelchangeLocation();
    void OnSelchangeTime();
    void OnViewSac();
    void OnViewFap();
    void OnNetworkFirst();
    void OnStationFirst();
    void ClearBrowser();
    void OnWriteToFile();
    void OnDeleteFromDb();
    void OnOpenDateEditor();
    // Shows the row of this channel, a row just stored.
    void ShowRow(const ChannelId& channel);

    // The browser's state as last shown.
    const BrowserView& View() const { return m_view; }

private:
    // Runs one step of the record browser: reads the choices, runs it, shows the result.
    void Browse(BrowserStep step,
                std::optional<std::vector<std::string>> allStations = std::nullopt);
    // The selections of the five lists as the operator left them.
    void ReadChoices();
    // What Show compares to tell what a step changed: each list's fill count and selection,
    // and the row's write count (not the lists themselves, which may be long).
    struct Marks {
        unsigned fills[5];
        int selected[5];
        unsigned writes;
    };
    Marks MarksNow() const;
    // Writes every list and text that changed since `before`, then the notices.
    void Show(const Marks& before, const Notices& notices);

    Dialog& m_dlg;
    DbConnection& m_db;
    bool& m_bBusy;
    BrowserView m_view;
};

}  // namespace veskarin
