#pragma once
// The right panel of the main window: loading a response file, keeping its CALIB value up to
// date, and storing it with its validity interval.  The panel keeps the loaded file's family,
// the last pole-zero set and the command line's codes; the window, the connection and the
// busy flag are the main window's.

#include <functional>
#include <string>

#include "db/connection.h"
#include "import/store.h"
#include "platform/dialog.h"
#include "response/pole_zero.h"

namespace veskarin {

class LoadStorePanel {
public:
    // `dialog` is the main window, whose controls the panel reads and writes; `busy` is its
    // flag of a command under way; `rememberedTime` is the interval the record browser selects
    // when it refills; `showStored` shows a row just stored in the record browser.
    LoadStorePanel(Dialog& dialog, DbConnection& db, bool& busy, std::string& rememberedTime,
                   std::function<void(const ChannelId&)> showStored)
        : m_dlg(dialog),
          m_db(db),
          m_bBusy(busy),
          m_strTime(rememberedTime),
          m_showStored(std::move(showStored)) {}

    FileFormat m_nFileFormat = FileFormat::Sac;
    PoleZeroSet m_poleZero;
    // The command line's station:channel:location (no network), for fields a file leaves empty.
    ChannelId m_argument;

    // Loading a response file into the panel.
    void OnLoadFromFile();
    // Responses from a data centre's FDSN station service: the request, the epochs ticked and
    // stored as a loaded file's blocks are; `settingsPath` keeps the operator's services.
    void OnLoadFromService(const std::string& settingsPath);
    void OnStoreToDb();
    void UpdateCalib();
    void OnFreqChange();
    void OnCalibUnitsChange();
    void OnFreqUnitsChange();
    // Empties the panel's seven fields and says the text is of the wrong family.
    void RejectPanelText();
    // Empties the panel's text, CALIB and label after a load that was refused and disables
    // the store, so that no earlier file's response can be stored as this file's.
    void ClearRefusedLoad();

private:
    // The load itself, without the closing step.
    void LoadFromFile();
    // Whether the unit lists are there to store with; says so when they are not.
    bool HasUnitLists();
    // The panel's edits as the value a store takes: the operator may have changed codes,
    // times and text since the load, so the edits are the truth.
    StoreRequest RequestOfEdits() const;

    Dialog& m_dlg;
    DbConnection& m_db;
    bool& m_bBusy;
    std::string& m_strTime;
    std::function<void(const ChannelId&)> m_showStored;
};

}  // namespace veskarin
