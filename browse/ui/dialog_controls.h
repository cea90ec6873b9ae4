#pragma once
// The browser's and the date editor's view of a dialog's real controls: lists by ID are its
// combo boxes or list boxes, texts its edits and labels.

#include "browse/selector_controls.h"
#include "platform/dialog.h"

namespace veskarin {

class DialogControls : public SelectorControls {
public:
    explicit DialogControls(Dialog& dialog) : m_d(dialog) {}

    void ResetContent(int id) override;
    void AddString(int id, std::string_view text) override;
    // Into an empty sorted list the batch is sorted once and appended, instead of each entry
    // searching its place.
    void AddStrings(int id, const std::vector<std::string>& texts) override;
    int GetCount(int id) const override;
    std::string GetText(int id, int index) const override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    std::string GetDlgItemText(int id) const override { return m_d.GetDlgItemText(id); }
    void SetDlgItemText(int id, std::string_view text) override { m_d.SetDlgItemText(id, text); }
    void ShowItem(int id, bool show) override { m_d.ShowItem(id, show); }

private:
    bool IsSortedList(int id) const;

    Dialog& m_d;
};

}  // namespace veskarin
