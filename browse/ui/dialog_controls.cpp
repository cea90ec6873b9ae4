/*
 * Sends each list operation to the combo box with the given ID when the dialog has one, and
 * otherwise to the list box with that ID. The combo box is looked up again on each call, so no
 * control is kept between calls. Filling an empty sorted combo box takes a separate path that
 * sorts the batch first.
 */
#include "browse/ui/dialog_controls.h"

#include <QString>

#include <algorithm>

#include "platform/text.h"

namespace veskarin {

// Reads the style from the dialog template, not from the live control; an ID absent from the
// template counts as unsorted.
bool DialogControls::IsSortedList(int id) const {
    for (const ControlTemplate& c : m_d.Template().controls)
        if (c.id == id) return (c.style & cs::Sorted) != 0;
    return false;
}

void DialogControls::AddStrings(int id, const std::vector<std::string>& texts) {
    ComboBox box = m_d.Combo(id);
    // Appending a sorted batch is right only for an empty box: entries already there would have to
    // be merged with it.
    if (!box.IsValid() || box.GetCount() != 0 || !IsSortedList(id)) {
        SelectorControls::AddStrings(id, texts);
        return;
    }
    // The order a sorted box gives entries added one by one: letter case ignored, an entry
    // after those equal to it (a stable sort by the same comparison).
    std::vector<std::pair<QString, const std::string*>> sorted;
    sorted.reserve(texts.size());
    for (const std::string& t : texts) sorted.emplace_back(FromBytes(t), &t);
    // For example "b", "A", "a" becomes "A", "a", "b": the equal pair keeps its incoming order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& entry : sorted) box.InsertString(-1, *entry.second);
}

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
    // A negative count, as from a list box that is not there, becomes zero so that callers can
    // loop up to it.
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
