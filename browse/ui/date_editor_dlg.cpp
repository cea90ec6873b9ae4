#include "browse/ui/date_editor_dlg.h"

#include "boxes/message_box.h"
#include "browse/ui/selector_view.h"
#include "platform/qt_message_boxes.h"
#include "resources/templates.h"

namespace veskarin {

namespace {

struct ListControl {
    int id;
    Selector DateEditorView::*selector;
};
constexpr ListControl kLists[] = {
    {IDC_DE_NETWORK, &DateEditorView::network},     {IDC_DE_STATION, &DateEditorView::station},
    {IDC_DE_CHANNEL, &DateEditorView::channel},     {IDC_DE_LOCATION, &DateEditorView::location},
    {IDC_DE_INTERVALS, &DateEditorView::intervals},
};

}  // namespace

CDateEditorDlg::CDateEditorDlg(const ChannelId& shown, DbConnection& db)
    : Dialog(IDD_DATE_EDITOR, nullptr), m_hEnv(db.Env()), m_hDbc(db.Dbc()), m_editor(db, shown) {
    // A choice in a list runs the editor's step of that list; nothing there is told.
    auto choice = [this](void (DateEditor::*onChoice)()) {
        return [this, onChoice] {
            Run([onChoice](DateEditor& e) {
                (e.*onChoice)();
                return Notices{};
            });
        };
    };
    OnCommand(IDC_DE_STATION, Event::SelChange, choice(&DateEditor::OnStation));
    OnCommand(IDC_DE_NETWORK, Event::SelChange, choice(&DateEditor::OnNetwork));
    OnCommand(IDC_DE_CHANNEL, Event::SelChange, choice(&DateEditor::OnChannel));
    OnCommand(IDC_DE_LOCATION, Event::SelChange, choice(&DateEditor::OnLocation));
    OnCommand(IDC_DE_INTERVALS, Event::SelChange, choice(&DateEditor::OnInterval));
    OnCommand(IDC_DE_APPLY, Event::Click,
              [this] { Run([](DateEditor& e) { return e.Apply().notices; }); });
}

template <typename Step>
void CDateEditorDlg::Run(Step step) {
    DateEditorView& view = m_editor.View();
    for (const ListControl& l : kLists) ReadSelection(*this, l.id, view.*l.selector);
    view.start = GetDlgItemText(IDC_DE_START);
    view.end = GetDlgItemText(IDC_DE_END);
    const DateEditorView before = view;
    const Notices notices = step(m_editor);
    for (const ListControl& l : kLists) {
        const Selector& now = view.*l.selector;
        const Selector& was = before.*l.selector;
        if (now.fills != was.fills || now.selected != was.selected) ShowSelector(*this, l.id, now);
    }
    if (view.dateWrites != before.dateWrites) {
        SetDlgItemText(IDC_DE_START, view.start);
        SetDlgItemText(IDC_DE_END, view.end);
    }
    ShowNotices(AppMessageBoxes(), notices);
}

bool CDateEditorDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    Run([](DateEditor& e) { return e.Open(); });
    return true;
}

}  // namespace veskarin
