#include "import/ui/block_choice_dlg.h"

#include <QListWidget>

#include "formats/translate.h"
#include "resources/templates.h"

namespace veskarin {

CBlockChoiceDlg::CBlockChoiceDlg(std::span<const ResponseBlock> blocks, Dialog* parent)
    : Dialog(IDD_BLOCK_CHOICE, parent), m_blocks(blocks) {
    // a double click on a line loads that block at once
    OnCommand(IDC_BLOCK_LIST, Event::DoubleClick, [this] { OnOK(); });
}

bool CBlockChoiceDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    ListBox list = List(IDC_BLOCK_LIST);
    auto* widget = qobject_cast<QListWidget*>(GetDlgItem(IDC_BLOCK_LIST));
    for (const ResponseBlock& b : m_blocks) {
        const std::string reason = BlockReason(b);
        if (reason.empty()) {
            list.AddString(BlockChoiceLine(b));
            continue;
        }
        // An epoch that cannot be loaded stays in the list, greyed, with its reason.
        const int at =
            list.AddString(BlockChoiceLine(b) + "  " + Tr("(не загружается: ") + reason + ")");
        if (QListWidgetItem* item = widget ? widget->item(at) : nullptr)
            item->setForeground(widget->palette().color(QPalette::Disabled, QPalette::Text));
    }
    list.SetCurSel(static_cast<int>(NewestBlock(m_blocks)));
    return true;
}

void CBlockChoiceDlg::OnOK() {
    const int sel = List(IDC_BLOCK_LIST).GetCurSel();
    if (sel < 0) return;  // nothing chosen: the question stays
    m_nChoice = static_cast<std::size_t>(sel);
    EndDialog(IDOK);
}

CBlockTickDlg::CBlockTickDlg(std::span<const ResponseBlock> blocks, Dialog* parent)
    : Dialog(IDD_BLOCK_STORE, parent), m_blocks(blocks) {}

bool CBlockTickDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    ListBox list = List(IDC_BLOCK_TICKS);
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const ResponseBlock& b = m_blocks[i];
        const bool storable = b.epoch.refusal.empty();
        list.AddString(storable ? BlockChoiceLine(b) : BlockChoiceLine(b) + "  (" + b.epoch.refusal + ")");
        list.SetCheck(static_cast<int>(i), storable);
    }
    list.SetCurSel(0);
    return true;
}

void CBlockTickDlg::OnOK() {
    ListBox list = List(IDC_BLOCK_TICKS);
    m_ticked.clear();
    for (std::size_t i = 0; i < m_blocks.size(); ++i)
        if (list.GetCheck(static_cast<int>(i))) m_ticked.push_back(i);
    if (m_ticked.empty()) return;  // nothing ticked: the question stays
    EndDialog(IDOK);
}

}  // namespace veskarin
