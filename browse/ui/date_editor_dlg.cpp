#include "browse/ui/date_editor_dlg.h"

#include "resources/templates.h"

namespace veskarin {

CDateEditorDlg::CDateEditorDlg(std::string station, std::string channel, std::string network,
                               std::string location, const DbConnection& db)
    : Dialog(IDD_DATE_EDITOR, nullptr),
      DateEditor(db, std::move(station), std::move(channel), std::move(network),
                 std::move(location)),
      m_hEnv(db.Env()),
      m_hDbc(db.Dbc()) {
    OnCommand(IDC_DE_STATION, Event::SelChange, [this] { OnSelchangeStation(); });
    OnCommand(IDC_DE_NETWORK, Event::SelChange, [this] { OnSelchangeNetwork(); });
    OnCommand(IDC_DE_CHANNEL, Event::SelChange, [this] { OnSelchangeChannel(); });
    OnCommand(IDC_DE_LOCATION, Event::SelChange, [this] { OnSelchangeLocation(); });
    OnCommand(IDC_DE_INTERVALS, Event::SelChange, [this] { OnSelchangeInterval(); });
    OnCommand(IDC_DE_APPLY, Event::Click, [this] { OnApply(); });
}

bool CDateEditorDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    InitSelectors();
    return true;
}

}  // namespace veskarin
