#include "browse/ui/record_browser.h"

#include <optional>
#include <string>

#include "browse/delete_row.h"
#include "browse/export.h"
#include "browse/record_browser.h"
#include "browse/ui/date_editor_dlg.h"
#include "browse/ui/dialog_controls.h"
#include "import/ui/file_format_dlg.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"

namespace veskarin {

// ---- the record browser ----

void BrowsePanel::Browse(void (RecordBrowser::*step)()) {
    DialogControls controls(m_dlg);
    RecordBrowser browser(m_db, controls, m_memory.Refs());
    (browser.*step)();
}

void BrowsePanel::FillSelectors() { Browse(&RecordBrowser::FillSelectors); }
void BrowsePanel::OnSelchangeNetwork() { Browse(&RecordBrowser::OnSelchangeNetwork); }
void BrowsePanel::OnSelchangeStation() { Browse(&RecordBrowser::OnSelchangeStation); }
void BrowsePanel::OnSelchangeChannel() { Browse(&RecordBrowser::OnSelchangeChannel); }
void BrowsePanel::OnSelchangeLocation() { Browse(&RecordBrowser::OnSelchangeLocation); }
void BrowsePanel::OnSelchangeTime() { Browse(&RecordBrowser::OnSelchangeTime); }
void BrowsePanel::ClearBrowser() { Browse(&RecordBrowser::ClearBrowser); }

// The radio buttons are not automatic: each handler sets both of its pair.
void BrowsePanel::OnViewSac() {
    m_dlg.CheckDlgButton(IDC_VIEW_SAC, true);
    m_dlg.CheckDlgButton(IDC_VIEW_FAP, false);
    m_memory.m_bViewSac = true;
    OnSelchangeTime();
}

void BrowsePanel::OnViewFap() {
    m_dlg.CheckDlgButton(IDC_VIEW_FAP, true);
    m_dlg.CheckDlgButton(IDC_VIEW_SAC, false);
    m_memory.m_bViewSac = false;
    OnSelchangeTime();
}

void BrowsePanel::OnNetworkFirst() {
    m_dlg.CheckDlgButton(IDC_NETWORK_FIRST, true);
    m_dlg.CheckDlgButton(IDC_STATION_FIRST, false);
    if (m_memory.m_bStationFirst) {
        m_memory.m_bStationFirst = false;
        FillSelectors();
    }
}

void BrowsePanel::OnStationFirst() {
    m_dlg.CheckDlgButton(IDC_STATION_FIRST, true);
    m_dlg.CheckDlgButton(IDC_NETWORK_FIRST, false);
    if (!m_memory.m_bStationFirst) {
        m_memory.m_bStationFirst = true;
        FillSelectors();
    }
}

void BrowsePanel::ShowRow(const ChannelCodes& codes) {
    m_memory.m_strStation = codes.station;
    m_memory.m_strChannel = codes.channel;
    m_memory.m_strNetwork = codes.network;
    m_memory.m_strLocation = codes.location;
    m_memory.m_bRestoreSelection = true;
    FillSelectors();
}

// ---- export ----

void BrowsePanel::OnWriteToFile() {
    ExportInputs in;
    in.station = m_dlg.GetDlgItemText(IDC_STATION);
    in.channel = m_dlg.GetDlgItemText(IDC_CHANNEL);
    in.location = m_dlg.GetDlgItemText(IDC_LOCATION);
    in.network = m_dlg.GetDlgItemText(IDC_NETWORK);
    in.intervalText = m_dlg.GetDlgItemText(IDC_TIME);
    in.text = m_dlg.GetDlgItemText(IDC_STORED_TEXT);
    in.viewSac = m_memory.m_bViewSac;

    FileDialogRequest request;
    request.save = true;
    request.filter = ExportFileFilter(m_memory.m_bViewSac);
    request.filterIndex = 1;
    request.initialName = ExportDefaultFileName(in.station, in.channel, in.intervalText);
    request.defaultExt = "";
    request.overwritePrompt = true;
    request.hideReadOnly = true;
    const std::optional<std::string> path = RunFileDialog(request, m_dlg.Window());
    if (!path) return;

    std::string error;
    const bool written = WriteExportFile(
        *path, in,
        [this] {
            CFileFormatDlg dlg(true, &m_dlg);
            if (dlg.DoModal() != IDOK) return FapLayout::Unchosen;
            return dlg.m_nChoice == 2 ? FapLayout::Gse2 : FapLayout::Kvq;
        },
        error);
    if (!written) {
        m_dlg.MessageBox(error, kExportFailedCaption, MB_ICONEXCLAMATION);
        return;
    }
    m_dlg.MessageBox(kExportDoneText, {}, MB_OK);
}

// ---- deletion ----

void BrowsePanel::OnDeleteFromDb() {
    BusyCommand busy(m_bBusy);
    DialogControls controls(m_dlg);
    DeleteShownRow(m_db, controls, m_memory.Refs());
}

// ---- the date editor ----

void BrowsePanel::OnOpenDateEditor() {
    DialogControls controls(m_dlg);
    CDateEditorDlg dlg(SelectedText(controls, IDC_STATION, kMaxCodeLength),
                       SelectedText(controls, IDC_CHANNEL, kMaxCodeLength),
                       SelectedText(controls, IDC_NETWORK, kMaxCodeLength),
                       SelectedText(controls, IDC_LOCATION, kMaxCodeLength), m_db);
    dlg.DoModal();
    OnSelchangeLocation();
}

}  // namespace veskarin
