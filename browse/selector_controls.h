#pragma once
// The controls a cascade of selectors works on, addressed by their IDs: lists (drop-down
// lists, combo boxes, list boxes), the texts of edits and labels, and whether a control is
// shown.  The windows hand their real controls over; tests and benchmarks use PlainControls,
// which keeps the same order and search rules without any window.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace veskarin {

class SelectorControls {
public:
    virtual ~SelectorControls() = default;

    // Lists.  A sorted list inserts an entry after every entry that sorts before or equal to
    // it, letter case ignored; an unsorted one appends.  No change here raises a handler.
    virtual void ResetContent(int id) = 0;
    virtual void AddString(int id, std::string_view text) = 0;
    // The same for a whole batch, in the order given; a window may place them faster.
    virtual void AddStrings(int id, const std::vector<std::string>& texts) {
        for (const std::string& t : texts) AddString(id, t);
    }
    virtual int GetCount(int id) const = 0;
    virtual std::string GetText(int id, int index) const = 0;
    virtual int GetCurSel(int id) const = 0;        // -1 when nothing is selected
    virtual void SetCurSel(int id, int index) = 0;  // -1 clears the selection

    // Edits and labels.
    virtual std::string GetDlgItemText(int id) const = 0;
    virtual void SetDlgItemText(int id, std::string_view text) = 0;
    virtual void ShowItem(int id, bool show) = 0;
};

// The text of the selected entry, cut to `maxLength` characters; empty without a selection.
std::string SelectedText(const SelectorControls& controls, int id, std::size_t maxLength);

// First entry that begins with `prefix` (letter case ignored), searched from the entry after
// `startAfter` to the end and then from the first entry; -1 searches from the first.  -1 when
// none matches.
int FindPrefix(const SelectorControls& controls, int id, int startAfter, std::string_view prefix);

// The list order of sorted lists: letter case ignored, byte by byte otherwise.
bool SortsBeforeOrEqual(std::string_view a, std::string_view b);

// Controls as plain values.
class PlainControls : public SelectorControls {
public:
    // The IDs of the lists that keep their entries sorted.
    explicit PlainControls(std::set<int> sortedLists = {}) : m_sorted(std::move(sortedLists)) {}

    void ResetContent(int id) override;
    void AddString(int id, std::string_view text) override;
    int GetCount(int id) const override;
    std::string GetText(int id, int index) const override;
    int GetCurSel(int id) const override;
    void SetCurSel(int id, int index) override;
    std::string GetDlgItemText(int id) const override;
    void SetDlgItemText(int id, std::string_view text) override;
    void ShowItem(int id, bool show) override;

    const std::vector<std::string>& Entries(int id) const;
    // The selected entry's text, or "" without a selection.
    std::string Selected(int id) const;
    bool IsShown(int id) const;

private:
    struct List {
        std::vector<std::string> entries;
        int selected = -1;
    };
    std::set<int> m_sorted;
    std::map<int, List> m_lists;
    std::map<int, std::string> m_texts;
    std::set<int> m_hidden;
};

}  // namespace veskarin
