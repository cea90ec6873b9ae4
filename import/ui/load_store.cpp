// The right panel of the main window: loading a response file, keeping its CALIB value up to
// date, and storing it with its validity interval.

#include <optional>
#include <string>

#include "app/calibration_dlg.h"
#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "import/file_loader.h"
#include "import/sitechan_lookup.h"
#include "import/store.h"
#include "import/response_blocks.h"
#include "import/ui/block_choice_dlg.h"
#include "import/ui/file_format_dlg.h"
#include "import/ui/interval_dlg.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"
#include "response/calib_value.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

constexpr int kPanelEdits[] = {1022, 1029, 1030, 1028, 1031, 1033, 1008};

// The open dialog's filters, one per family of response file.
constexpr const char* kOpenResponseFilter =
    "SAC PZ (*.pz *.sacpz *.sac *.txt)|*.pz;*.sacpz;*.sac;*.txt|"
    "FAP (*.fap)|*.fap|"
    "GSE2 (*.gse *.GSE *_GSE)|*.gse;*.GSE;*_GSE|"
    "StationXML (*.xml)|*.xml|"
    "Все файлы (*)|*||";
// Its descriptions, as the file dialog translates them.
[[maybe_unused]] constexpr const char* kOpenResponseFilterTexts[] = {TrNoop("Все файлы (*)")};
constexpr const char* kStoreCaption = TrNoop("Запись информации в базу данных");
constexpr const char* kNoUnitListsText =
    TrNoop("Списки единиц измерения пусты: подключитесь к базе данных (меню «Подключение»), "
           "в которой есть таблицы ID_SENS и ID_FREQ.");

}  // namespace

void CCalibrationDlg::RejectPanelText() {
    for (int id : kPanelEdits) SetDlgItemText(id, "");
    MessageBox(kWrongFormatText, kLoadErrorCaption, MB_ICONEXCLAMATION);
}

void CCalibrationDlg::OnLoadFromFile() {
    {
        BusyCommand busy(m_bBusy);
        LoadFromFile();
        // Closing step of every way out: fields the file left empty take the command line's.
        if (GetDlgItemText(1029).empty() || GetDlgItemText(1030).empty()) {
            SetDlgItemText(1029, m_strArgStation);
            SetDlgItemText(1030, m_strArgChannel);
            SetDlgItemText(1031, m_strArgLocation);
        }
    }
}

void CCalibrationDlg::LoadFromFile() {
    FileDialogRequest request;
    // One filter per family; every file is shown at first.
    request.filter = kOpenResponseFilter;
    request.filterIndex = 5;
    request.defaultExt = "*";
    request.hideReadOnly = true;
    const std::optional<std::string> path = RunFileDialog(request, Window());
    if (!path) return;

    // The dialog made the file's folder the current directory; the file is opened by name.
    const std::string fileName = FileNameOf(*path);
    const ResponseFile file = ReadResponseFile(fileName, [this]() -> std::optional<int> {
        CFileFormatDlg dlg(false, this);
        if (dlg.DoModal() != IDOK) return std::nullopt;
        return dlg.m_nChoice;
    });
    switch (file.status) {
    case LOAD_CANCELLED: return;
    case LOAD_CANNOT_READ:
        MessageBox(Tr(kCannotReadFileText) + ":\r\n" + fileName, kLoadErrorCaption,
                   MB_ICONEXCLAMATION);
        return;
    case LOAD_TOO_LONG:
        MessageBox(Tr(kResponseTooLongText) + ":\r\n" + fileName, kLoadErrorCaption,
                   MB_ICONEXCLAMATION);
        return;
    case LOAD_INVALID:
        MessageBox(file.message + ":\r\n" + fileName, kLoadErrorCaption, MB_ICONEXCLAMATION);
        return;
    case LOAD_OK: break;
    }
    // A file of several responses: the operator picks one, which then loads as a one-block
    // file does.
    std::size_t index = 0;
    if (file.blocks.size() > 1) {
        CBlockChoiceDlg choice(file.blocks, this);
        if (choice.DoModal() != IDOK) return;
        index = choice.m_nChoice;
    }
    if (!file.blocks[index].notStorable.empty()) {
        MessageBox(file.blocks[index].notStorable + ":\r\n" + fileName, kLoadErrorCaption, MB_ICONEXCLAMATION);
        return;
    }
    const LoadedResponse loaded = LoadedFromBlock(file, index);

    const HeaderFields& f = loaded.fields;
    if (f.network) SetDlgItemText(1028, *f.network);
    if (f.station) SetDlgItemText(1029, *f.station);
    if (f.channel) SetDlgItemText(1030, *f.channel);
    if (f.location) SetDlgItemText(1031, *f.location);
    if (f.time) SetDlgItemText(1033, *f.time);
    SetDlgItemText(1021, loaded.label);
    ShowItem(1021, true);

    if (loaded.layout == LAYOUT_NONE) {
        // A file without header: its time, completed from SITECHAN where it lists the file.
        std::string time = f.time.value_or(std::string());
        m_strTime = time;
        if (const auto row = LookupSitechan(m_db, fileName)) {
            SetDlgItemText(1029, row->station);
            SetDlgItemText(1030, row->channel);
            if (row->location) SetDlgItemText(1031, *row->location);
            if (row->loadDate && row->loadDate->year > 0) {
                const std::string loadDate = FormatTimestamp(*row->loadDate);
                if (MessageBox(SitechanDateQuestion(loadDate, time), kSitechanDateCaption,
                               MB_YESNO | MB_ICONQUESTION) == IDYES)
                    time = loadDate;
            }
        }
        SetDlgItemText(1033, time);
    }

    m_nFileFormat = loaded.fileFormat;
    EnableItem(1023, true);
    SetDlgItemText(1008, loaded.text);
    if (loaded.rejected)
        RejectPanelText();
    else
        UpdateCalib();
}

void CCalibrationDlg::UpdateCalib() {
    const CalibResult r =
        veskarin::UpdateCalib(m_nFileFormat, GetDlgItemText(1008), GetDlgItemText(1024),
                              GetDlgItemText(1026), GetDlgItemText(1027), &m_poleZero);
    if (r.outcome == CALIB_REJECTED)
        RejectPanelText();
    else if (r.outcome == CALIB_VALUE)
        SetDlgItemText(1022, r.text);
}

void CCalibrationDlg::OnFreqChange() {
    if (FreqTextStartsRecalc(GetDlgItemText(1024))) UpdateCalib();
}

void CCalibrationDlg::OnCalibUnitsChange() {
    // The units matter to pole-zero text only; a FAP table is read as it is.
    if (m_nFileFormat == FILE_SAC && !GetDlgItemText(1008).empty()) UpdateCalib();
}

void CCalibrationDlg::OnFreqUnitsChange() { OnCalibUnitsChange(); }

void CCalibrationDlg::OnStoreToDb() {
    // Without the unit lists (no connection gave them) the row would get no units.
    if (Combo(1026).GetCurSel() < 0 || Combo(1027).GetCurSel() < 0) {
        MessageBox(kNoUnitListsText, kStoreCaption, MB_ICONEXCLAMATION);
        return;
    }
    BusyCommand busy(m_bBusy);
    PanelValues panel;
    panel.network = GetDlgItemText(1028);
    panel.station = GetDlgItemText(1029);
    panel.channel = GetDlgItemText(1030);
    panel.location = GetDlgItemText(1031);
    panel.time = GetDlgItemText(1033);
    panel.calib = GetDlgItemText(1022);
    panel.freq = GetDlgItemText(1024);
    panel.calibUnits = GetDlgItemText(1026);
    panel.freqUnits = GetDlgItemText(1027);
    panel.text = GetDlgItemText(1008);
    panel.fileFormat = m_nFileFormat;
    const StoreOutcome stored =
        StoreResponse(m_db, panel, [this](const ResponseRow& row, const StoredInterval& interval)
                                       -> std::optional<IntervalWriteResult> {
            CIntervalDlg dlg(m_db, row, interval, nullptr);
            if (dlg.DoModal() != IDOK) return std::nullopt;
            return dlg.m_result;
        });
    if (stored.step != StoreStep::Inserted && stored.step != StoreStep::Written) return;
    m_strStation = stored.codes.station;
    m_strChannel = stored.codes.channel;
    m_strNetwork = stored.codes.network;
    m_strLocation = stored.codes.location;
    m_bRestoreSelection = true;
    FillSelectors();
}

}  // namespace veskarin
