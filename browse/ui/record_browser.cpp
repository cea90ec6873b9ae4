/*
 * Turns each operator action into the same round: read the list selections into the view, mark its
 * state, run a browser step or a deletion on the shared connection, then write back only what
 * differs from the marks. Clearing skips the reading, and export works from the control texts
 * alone. The date editor runs as its own dialog, after which the location step runs again. Notices
 * are shown last, once the controls are up to date.
 */
#include "browse/ui/record_browser.h"

#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "boxes/message_box.h"
#include "browse/delete_row.h"
#include "browse/export.h"
#include "browse/ui/date_editor_dlg.h"
#include "browse/ui/selector_view.h"
#include "import/ui/file_format_dlg.h"
#include "platform/busy_cursor.h"
#include "platform/file_dialogs.h"
#include "platform/qt_message_boxes.h"
#include "resources/templates.h"

namespace veskarin {

namespace {

// The five lists and their controls.
struct ListControl {
    int id;
    // A pointer to member, so one loop can reach the matching selector of whichever view it is
    // applied to.
    Selector BrowserView::*selector;
};
// The position in this table is also the index into Marks::fills and Marks::selected, so MarksNow
// and Show must both walk it in this order.
constexpr ListControl kLists[] = {
    {IDC_NETWORK, &BrowserView::network}, {IDC_STATION, &BrowserView::station},
    {IDC_CHANNEL, &BrowserView::channel}, {IDC_LOCATION, &BrowserView::location},
    {IDC_TIME, &BrowserView::interval},
};

}  // namespace

// ---- the state and the controls ----

void BrowsePanel::ReadChoices() {
    for (const ListControl& l : kLists) ReadSelection(m_dlg, l.id, m_view.*l.selector);
}

BrowsePanel::Marks BrowsePanel::MarksNow() const {
    Marks marks{};
    // Adding a list to the table without widening the arrays in Marks stops the build here instead
    // of writing past their end.
    static_assert(std::size(kLists) == sizeof marks.fills / sizeof marks.fills[0]);
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        marks.fills[i] = (m_view.*kLists[i].selector).fills;
        marks.selected[i] = (m_view.*kLists[i].selector).selected;
    }
    marks.writes = m_view.row.writes;
    return marks;
}

void BrowsePanel::Show(const Marks& before, const Notices& notices) {
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        const Selector& now = m_view.*kLists[i].selector;
        // A new fill count means new entries, so the whole list is rewritten with its selection;
        // otherwise only a moved selection is set. With fills 3 before and 4 now the list is
        // rewritten; with 4 and 4 but selection 0 before and 2 now, only the selection moves.
        if (now.fills != before.fills[i])
            ShowSelector(m_dlg, kLists[i].id, now);
        else if (now.selected != before.selected[i])
            m_dlg.Combo(kLists[i].id).SetCurSel(now.selected);
    }
    // The view follows the family of the row shown.
    m_dlg.CheckDlgButton(IDC_VIEW_SAC, m_memory.viewSac);
    m_dlg.CheckDlgButton(IDC_VIEW_FAP, !m_memory.viewSac);
    // When the step wrote no row, the texts are left alone and the controls keep whatever they
    // hold.
    if (m_view.row.writes != before.writes) {
        const ShownRow& row = m_view.row;
        m_dlg.SetDlgItemText(IDC_STORED_TEXT, row.text);
        m_dlg.SetDlgItemText(IDC_SENS, row.sens);
        m_dlg.SetDlgItemText(IDC_FREQ, row.freq);
        m_dlg.SetDlgItemText(IDC_FREQ_LABEL, row.freqLabel);
        m_dlg.SetDlgItemText(IDC_SENS_LABEL, row.sensLabel);
        m_dlg.ShowItem(IDC_FREQ_LABEL, true);
        m_dlg.ShowItem(IDC_SENS_LABEL, true);
    }
    ShowNotices(AppMessageBoxes(), notices);
}

// ---- the record browser ----

void BrowsePanel::Browse(BrowserStep step, std::optional<std::vector<std::string>> allStations) {
    // The choices must be read before the marks are taken: the operator's own selection then
    // belongs to the starting state, and Show reacts only to what the step itself changed.
    ReadChoices();
    const Marks before = MarksNow();
    const Notices notices = veskarin::Browse(m_db, step, m_memory, m_view, std::move(allStations));
    Show(before, notices);
}

void BrowsePanel::FillSelectors(std::optional<std::vector<std::string>> allStations) {
    Browse(BrowserStep::Fill, std::move(allStations));
}
void BrowsePanel::OnSelchangeNetwork() { Browse(BrowserStep::Network); }
void BrowsePanel::OnSelchangeStation() { Browse(BrowserStep::Station); }
void BrowsePanel::OnSelchangeChannel() { Browse(BrowserStep::Channel); }
void BrowsePanel::OnSelchangeLocation() { Browse(BrowserStep::Location); }
void BrowsePanel::OnSelchangeTime() { Browse(BrowserStep::Interval); }

void BrowsePanel::ClearBrowser() {
    // Marked before clearing, since Show finds the emptied lists and texts by comparing with the
    // earlier counts.
    const Marks before = MarksNow();
    veskarin::ClearBrowser(m_view);
    Show(before, {});
}

// The radio buttons are not automatic: each handler sets both of its pair.
void BrowsePanel::OnViewSac() {
    m_dlg.CheckDlgButton(IDC_VIEW_SAC, true);
    m_dlg.CheckDlgButton(IDC_VIEW_FAP, false);
    // The remembered view is switched before the step runs, because Browse hands m_memory to it
    // and Show sets the buttons from it afterwards.
    m_memory.viewSac = true;
    Browse(BrowserStep::View);
}

void BrowsePanel::OnViewFap() {
    m_dlg.CheckDlgButton(IDC_VIEW_FAP, true);
    m_dlg.CheckDlgButton(IDC_VIEW_SAC, false);
    m_memory.viewSac = false;
    Browse(BrowserStep::View);
}

void BrowsePanel::OnNetworkFirst() {
    m_dlg.CheckDlgButton(IDC_NETWORK_FIRST, true);
    m_dlg.CheckDlgButton(IDC_STATION_FIRST, false);
    // Clicking the order already in force only sets the buttons again; the lists are refilled just
    // when the order really changes.
    if (m_memory.stationFirst) {
        m_memory.stationFirst = false;
        FillSelectors();
    }
}

void BrowsePanel::OnStationFirst() {
    m_dlg.CheckDlgButton(IDC_STATION_FIRST, true);
    m_dlg.CheckDlgButton(IDC_NETWORK_FIRST, false);
    if (!m_memory.stationFirst) {
        m_memory.stationFirst = true;
        FillSelectors();
    }
}

void BrowsePanel::ShowRow(const ChannelId& channel) {
    m_memory.channel = channel;
    // Channel and flag are both set before the fill, which gets the selection to restore through
    // m_memory.
    m_memory.restoreSelection = true;
    FillSelectors();
}

// ---- export ----

void BrowsePanel::OnWriteToFile() {
    // What the controls show, the interval as its edit holds it.
    ExportInputs in;
    in.channel = ChannelId{m_dlg.GetDlgItemText(IDC_NETWORK), m_dlg.GetDlgItemText(IDC_STATION),
                           m_dlg.GetDlgItemText(IDC_LOCATION), m_dlg.GetDlgItemText(IDC_CHANNEL)};
    in.intervalText = m_dlg.GetDlgItemText(IDC_TIME);
    in.text = m_dlg.GetDlgItemText(IDC_STORED_TEXT);
    in.viewSac = m_memory.viewSac;

    FileDialogRequest request;
    request.save = true;
    request.filter = ExportFileFilter(m_memory.viewSac);
    request.filterIndex = 1;
    request.initialName =
        ExportDefaultFileName(in.channel.station, in.channel.channel, in.intervalText);
    request.defaultExt = "";
    request.overwritePrompt = true;
    request.hideReadOnly = true;
    const std::optional<std::string> path = RunFileDialog(request, m_dlg.Window());
    // A cancelled file dialog ends the command before anything is written.
    if (!path) return;

    // The layout question is passed as a callback, so the format dialog opens only if
    // WriteExportFile asks for it. Cancelling that dialog gives Unchosen, and accepting it gives
    // Gse2 for choice 2 and Kvq for any other choice.
    const ExportResult result = WriteExportFile(*path, in, [this] {
        CFileFormatDlg dlg(true, &m_dlg);
        if (dlg.DoModal() != IDOK) return FapLayout::Unchosen;
        return dlg.m_nChoice == 2 ? FapLayout::Gse2 : FapLayout::Kvq;
    });
    ShowNotices(AppMessageBoxes(), result.notices);
}

// ---- deletion ----

void BrowsePanel::OnDeleteFromDb() {
    // Lives to the end of the function, so its scope covers the questions, the deletion and the
    // update of the controls.
    BusyCommand busy(m_bBusy);
    ReadChoices();
    const Marks before = MarksNow();
    const DeleteAsk ask = [](DeleteQuestion question, const Notice& notice) {
        // Only the question about the whole row offers Cancel beside No; the others are plain yes
        // or no.
        const unsigned buttons = question == DeleteQuestion::WholeRow ? MB_YESNOCANCEL : MB_YESNO;
        switch (
            AppMessageBoxes().MessageBox(notice.text, notice.caption, buttons | MB_ICONQUESTION)) {
        case IDYES: return Answer::Yes;
        case IDNO: return Answer::No;
        // Any result other than Yes or No counts as Cancel, never as consent to delete.
        default: return Answer::Cancel;
        }
    };
    const DeleteResult result = DeleteShownRow(m_db, ask, m_memory, m_view);
    Show(before, result.notices);
}

// ---- the date editor ----

void BrowsePanel::OnOpenDateEditor() {
    // Brings the view up to date with the lists, so that the editor opens on the channel now
    // selected.
    ReadChoices();
    CDateEditorDlg dlg(m_view.SelectedChannel(), m_db);
    dlg.DoModal();
    // Runs however the dialog was closed: the editor works on the same connection and may have
    // changed the dates that this panel lists.
    OnSelchangeLocation();
}

}  // namespace veskarin
