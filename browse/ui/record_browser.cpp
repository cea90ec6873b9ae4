// The main window's left panel: the record browser's handlers, export to a file, deletion
// and the date editor, on the window's own controls and connection.

#include <optional>
#include <string>

#include "app/calibration_dlg.h"
#include "browse/delete_row.h"
#include "browse/export.h"
#include "browse/record_browser.h"
#include "browse/ui/date_editor_dlg.h"
#include "browse/ui/dialog_controls.h"
#include "import/ui/file_format_dlg.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"

namespace veskarin {

BrowserMemory CCalibrationDlg::BrowserMemoryRefs() {
    return {m_bViewSac,   m_bStationFirst, m_bRestoreSelection, m_bLoadFileAfterFill,
            m_strNetwork, m_strStation,    m_strChannel,        m_strLocation,
            m_strTime};
}

void CCalibrationDlg::BindRecordBrowserCommands() {
    OnCommand(IDC_NETWORK, Event::SelChange, [this] { OnSelchangeNetwork(); });
    OnCommand(IDC_STATION, Event::SelChange, [this] { OnSelchangeStation(); });
    OnCommand(IDC_CHANNEL, Event::SelChange, [this] { OnSelchangeChannel(); });
    OnCommand(IDC_LOCATION, Event::SelChange, [this] { OnSelchangeLocation(); });
    OnCommand(IDC_TIME, Event::SelChange, [this] { OnSelchangeTime(); });
    OnCommand(IDC_VIEW_SAC, Event::Click, [this] { OnViewSac(); });
    OnCommand(IDC_VIEW_FAP, Event::Click, [this] { OnViewFap(); });
    OnCommand(IDC_NETWORK_FIRST, Event::Click, [this] { OnNetworkFirst(); });
    OnCommand(IDC_STATION_FIRST, Event::Click, [this] { OnStationFirst(); });
    OnCommand(IDC_DATE_EDITOR, Event::Click, [this] { OnOpenDateEditor(); });
    OnCommand(IDC_WRITE_TO_FILE, Event::Click, [this] { OnWriteToFile(); });
    OnCommand(IDC_DELETE_FROM_DB, Event::Click, [this] { OnDeleteFromDb(); });
}

// ---- the record browser ----

void CCalibrationDlg::FillSelectors() {
    DialogControls controls(*this);
    RecordBrowser(m_db, controls, BrowserMemoryRefs()).FillSelectors();
}

void CCalibrationDlg::OnSelchangeNetwork() {
    DialogControls controls(*this);
    RecordBrowser(m_db, controls, BrowserMemoryRefs()).OnSelchangeNetwork();
}

void CCalibrationDlg::OnSelchangeStation() {
    DialogControls controls(*this);
    RecordBrowser(m_db, controls, BrowserMemoryRefs()).OnSelchangeStation();
}

void CCalibrationDlg::OnSelchangeChannel() {
    DialogControls controls(*this);
    RecordBrowser(m_db, controls, BrowserMemoryRefs()).OnSelchangeChannel();
}

void CCalibrationDlg::OnSelchangeLocation() {
    DialogControls controls(*this);
    RecordBrowser(m_db, controls, BrowserMemoryRefs()).OnSelchangeLocation();
}

void CCalibrationDlg::OnSelchangeTime() {
    DialogControls controls(*this);
    RecordBrowser(m_db, controls, BrowserMemoryRefs()).OnSelchangeTime();
}

void CCalibrationDlg::ClearBrowser() {
    DialogControls controls(*this);
    RecordBrowser(m_db, controls, BrowserMemoryRefs()).ClearBrowser();
}

// The radio buttons are not automatic: each handler sets both of its pair.
void CCalibrationDlg::OnViewSac() {
    CheckDlgButton(IDC_VIEW_SAC, true);
    CheckDlgButton(IDC_VIEW_FAP, false);
    m_bViewSac = true;
    OnSelchangeTime();
}

void CCalibrationDlg::OnViewFap() {
    CheckDlgButton(IDC_VIEW_FAP, true);
    CheckDlgButton(IDC_VIEW_SAC, false);
    m_bViewSac = false;
    OnSelchangeTime();
}

void CCalibrationDlg::OnNetworkFirst() {
    CheckDlgButton(IDC_NETWORK_FIRST, true);
    CheckDlgButton(IDC_STATION_FIRST, false);
    if (m_bStationFirst) {
        m_bStationFirst = false;
        FillSelectors();
    }
}

void CCalibrationDlg::OnStationFirst() {
    CheckDlgButton(IDC_STATION_FIRST, true);
    CheckDlgButton(IDC_NETWORK_FIRST, false);
    if (!m_bStationFirst) {
        m_bStationFirst = true;
        FillSelectors();
    }
}

// ---- export ----

void CCalibrationDlg::OnWriteToFile() {
    ExportInputs in;
    in.station = GetDlgItemText(IDC_STATION);
    in.channel = GetDlgItemText(IDC_CHANNEL);
    in.location = GetDlgItemText(IDC_LOCATION);
    in.network = GetDlgItemText(IDC_NETWORK);
    in.intervalText = GetDlgItemText(IDC_TIME);
    in.text = GetDlgItemText(IDC_STORED_TEXT);
    in.viewSac = m_bViewSac;

    FileDialogRequest request;
    request.save = true;
    request.filter = ExportFileFilter(m_bViewSac);
    request.filterIndex = 1;
    request.initialName = ExportDefaultFileName(in.station, in.channel, in.intervalText);
    request.defaultExt = "";
    request.overwritePrompt = true;
    request.hideReadOnly = true;
    const std::optional<std::string> path = RunFileDialog(request, Window());
    if (!path) return;

    std::string error;
    const bool written = WriteExportFile(*path, in, [this] {
        CFileFormatDlg dlg(true, this);
        if (dlg.DoModal() != IDOK) return FapLayout::Unchosen;
        return dlg.m_nChoice == 2 ? FapLayout::Gse2 : FapLayout::Kvq;
    }, error);
    if (!written) {
        MessageBox(error, kExportFailedCaption, MB_ICONEXCLAMATION);
        return;
    }
    MessageBox(kExportDoneText, {}, MB_OK);
}

// ---- deletion ----

void CCalibrationDlg::OnDeleteFromDb() {
    BusyCommand busy(m_bBusy);
    DialogControls controls(*this);
    DeleteShownRow(m_db, controls, BrowserMemoryRefs());
}

// ---- the date editor ----

void CCalibrationDlg::OnOpenDateEditor() {
    DialogControls controls(*this);
    CDateEditorDlg dlg(SelectedText(controls, IDC_STATION, kMaxCodeLength),
                       SelectedText(controls, IDC_CHANNEL, kMaxCodeLength),
                       SelectedText(controls, IDC_NETWORK, kMaxCodeLength),
                       SelectedText(controls, IDC_LOCATION, kMaxCodeLength), m_db);
    dlg.DoModal();
    OnSelchangeLocation();
}

}  // namespace veskarin
