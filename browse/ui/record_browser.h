#pragma once
// The main window's left panel: the record browser's handlers, export to a file, deletion
// and the date editor, on the window's own controls and connection.  The panel keeps what
// the browser remembers (the view, the order, the selection to restore); the window, the
// connection and the busy flag are the main window's.

#include "browse/record_browser.h"
#include "db/connection.h"
#include "import/store.h"
#include "platform/dialog.h"

namespace veskarin {

class BrowsePanel {
public:
    // `dialog` is the main window, whose controls the panel reads and writes; `busy` is its
    // flag of a command under way.
    BrowsePanel(Dialog& dialog, DbConnection& db, bool& busy)
        : m_dlg(dialog), m_db(db), m_bBusy(busy) {}

    // The view, the cascade's order and the selection the browser restores.
    BrowserMemoryValues m_memory;

    // The record selectors; the browser fills them.
    void FillSelectors();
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
    // Shows the row of these codes, a row just stored.
    void ShowRow(const ChannelCodes& codes);

private:
    // Runs one step of the record browser on the window's controls.
    void Browse(void (RecordBrowser::*step)());

    Dialog& m_dlg;
    DbConnection& m_db;
    bool& m_bBusy;
};

}  // namespace veskarin
