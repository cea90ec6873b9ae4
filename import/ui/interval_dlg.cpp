#include "import/ui/interval_dlg.h"

#include "boxes/message_box.h"
#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "platform/qt_message_boxes.h"
#include "resources/templates.h"

namespace veskarin {

CIntervalDlg::CIntervalDlg(DbConnection& db, const ResponseRow& row, const Interval& interval,
                           Dialog* parent)
    : Dialog(IDD_INTERVAL, parent),
      m_szNetwork(row.codes.network),
      m_szStation(row.codes.station),
      m_szChannel(row.codes.channel),
      m_szLocation(row.codes.location),
      m_tsStart(interval.start),
      m_tsEnd(interval.end.value_or(SQL_TIMESTAMP_STRUCT{})),
      m_dSens(row.sens),
      m_nSensUnit(row.sensUnit),
      m_nFreqUnit(row.freqUnit),
      m_dFreq(row.freq),
      m_szText(row.text),
      m_nFileFormat(row.sac ? FileFormat::Sac : FileFormat::FapKvq),
      m_db(db),
      m_row(row) {
    OnCommand(IDC_INTERVAL_LIST, Event::SelChange, [this] { OnSelchangeIntervals(); });
    OnCommand(IDC_INTERVAL_START, Event::TextChange, [this] { OnChangeInterval(); });
    OnCommand(IDC_INTERVAL_END, Event::TextChange, [this] { OnChangeInterval(); });
}

bool CIntervalDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    FillIntervalList();
    SetDlgItemText(IDC_INTERVAL_START, FormatTimestamp(m_tsStart));
    SetDlgItemText(IDC_INTERVAL_END, m_tsEnd.year > 0 ? FormatTimestamp(m_tsEnd) : std::string());
    return true;
}

void CIntervalDlg::FillIntervalList() {
    ListBox list = List(IDC_INTERVAL_LIST);
    list.ResetContent();
    const IntervalList intervals = IntervalEntries(m_db, m_row.codes);
    ShowNotices(AppMessageBoxes(), intervals.notices);
    for (const std::string& entry : intervals.entries) list.AddString(entry);
    m_rows = intervals.rows;
}

void CIntervalDlg::OnSelchangeIntervals() {
    ListBox list = List(IDC_INTERVAL_LIST);
    const int index = list.GetCurSel();
    if (index < 0) return;
    const IntervalEdits edits = EditsForIntervalEntry(list.GetText(index));
    SetDlgItemText(IDC_INTERVAL_START, edits.start);
    SetDlgItemText(IDC_INTERVAL_END, edits.end);
}

void CIntervalDlg::OnChangeInterval() {
    const std::string start = GetDlgItemText(IDC_INTERVAL_START),
                      end = GetDlgItemText(IDC_INTERVAL_END);
    // A text that is not yet a date is told at "Записать"; here only what the listed rows
    // tell of a readable interval.
    std::string conflict;
    if (IntervalTextFault(end.empty() ? start : start + " / " + end).empty()) {
        Interval interval{ParseTimestamp(start), std::nullopt};
        if (!end.empty()) interval.end = ParseTimestamp(end);
        conflict = IntervalWriteRefusal(m_rows, interval, m_row.sac, NowTimestamp());
    }
    SetDlgItemText(IDC_INTERVAL_CONFLICT, conflict);
    EnableItem(IDOK, conflict.empty());
}

void CIntervalDlg::OnOK() {
    const std::string start = GetDlgItemText(IDC_INTERVAL_START),
                      end = GetDlgItemText(IDC_INTERVAL_END);
    // A date that does not exist is refused here, before anything is written; the dialog
    // stays open for the correction.
    if (const std::string fault = IntervalTextFault(end.empty() ? start : start + " / " + end);
        !fault.empty()) {
        ShowNotices(AppMessageBoxes(), {Notice{fault, kStoreCaption, NoticeKind::Warning}});
        return;
    }
    m_tsStart = ParseTimestamp(start);
    if (!end.empty()) m_tsEnd = ParseTimestamp(end);
    const IntervalWriteOutcome written = WriteInterval(m_db, m_row, start, end);
    ShowNotices(AppMessageBoxes(), written.notices);
    m_result = written.result;
    EndDialog(IDOK);
}

}  // namespace veskarin
