#include "browse/ui/dialog_controls.h"

namespace veskarin {

void DialogControls::ResetContent(int id) {
    if (ComboBox c = m_d.Combo(id); c.IsValid())
        c.ResetContent();
    else
        m_d.List(id).ResetContent();
}

void DialogControls::AddString(int id, std::string_view text) {
    if (ComboBox c = m_d.Combo(id); c.IsValid())
        c.AddString(text);
    else
        m_d.List(id).AddString(text);
}

int DialogControls::GetCount(int id) const {
    if (ComboBox c = m_d.Combo(id); c.IsValid()) return c.GetCount();
    const int n = m_d.List(id).GetCount();
    return n < 0 ? 0 : n;
}

std::string DialogControls::GetText(int id, int index) const {
    if (ComboBox c = m_d.Combo(id); c.IsValid()) return c.GetLBText(index);
    return m_d.List(id).GetText(index);
}

int DialogControls::GetCurSel(int id) const {
    if (ComboBox c = m_d.Combo(id); c.IsValid()) return c.GetCurSel();
    return m_d.List(id).GetCurSel();
}

void DialogControls::SetCurSel(int id, int index) {
    if (ComboBox c = m_d.Combo(id); c.IsValid())
        c.SetCurSel(index);
    else
        m_d.List(id).SetCurSel(index);
}

}  // namespace veskarin
