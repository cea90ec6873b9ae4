/*
 * Copies a selector to its control and the control's selection back, trying a combo box first and
 * a list box second.
 */
#include "browse/ui/selector_view.h"

namespace veskarin {

void ShowSelector(Dialog& dialog, int id, const Selector& selector) {
    if (ComboBox box = dialog.Combo(id); box.IsValid()) {
        // The entries go in before the selection, because the index refers to the new list.
        box.SetStrings(selector.entries);
        box.SetCurSel(selector.selected);
        return;
    }
    ListBox list = dialog.List(id);
    list.SetStrings(selector.entries);
    list.SetCurSel(selector.selected);
}

void ReadSelection(const Dialog& dialog, int id, Selector& selector) {
    if (ComboBox box = dialog.Combo(id); box.IsValid())
        selector.Select(box.GetCurSel());
    else
        selector.Select(dialog.List(id).GetCurSel());
}

}  // namespace veskarin
