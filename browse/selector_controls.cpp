#include "browse/selector_controls.h"

#include <algorithm>
#include <cctype>

namespace veskarin {

namespace {

unsigned char Folded(char c) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Folded(text[i]) != Folded(prefix[i])) return false;
    return true;
}

}  // namespace

std::string SelectedText(const SelectorControls& controls, int id, std::size_t maxLength) {
    const int sel = controls.GetCurSel(id);
    if (sel < 0) return {};
    std::string text = controls.GetText(id, sel);
    if (text.size() > maxLength) text.resize(maxLength);
    return text;
}

int FindPrefix(const SelectorControls& controls, int id, int startAfter, std::string_view prefix) {
    const int count = controls.GetCount(id);
    if (count <= 0) return -1;
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        if (BeginsWithIgnoringCase(controls.GetText(id, i), prefix)) return i;
    }
    return -1;
}

bool SortsBeforeOrEqual(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]);
    }
    return a.size() <= b.size();
}

void PlainControls::ResetContent(int id) {
    m_lists[id] = List{};
    m_texts.erase(id);
}

void PlainControls::AddString(int id, std::string_view text) {
    List& list = m_lists[id];
    auto at = list.entries.end();
    if (m_sorted.count(id)) {
        // After every entry that sorts before or equal to the new one.
        at = std::upper_bound(
            list.entries.begin(), list.entries.end(), text,
            [](std::string_view t, const std::string& e) { return !SortsBeforeOrEqual(e, t); });
    }
    const int index = static_cast<int>(at - list.entries.begin());
    list.entries.insert(at, std::string(text));
    if (list.selected >= index) ++list.selected;
}

int PlainControls::GetCount(int id) const {
    auto it = m_lists.find(id);
    return it == m_lists.end() ? 0 : static_cast<int>(it->second.entries.size());
}

std::string PlainControls::GetText(int id, int index) const {
    auto it = m_lists.find(id);
    if (it == m_lists.end() || index < 0 || index >= static_cast<int>(it->second.entries.size()))
        return {};
    return it->second.entries[index];
}

int PlainControls::GetCurSel(int id) const {
    auto it = m_lists.find(id);
    return it == m_lists.end() ? -1 : it->second.selected;
}

void PlainControls::SetCurSel(int id, int index) {
    List& list = m_lists[id];
    m_texts.erase(id);
    list.selected = index >= 0 && index < static_cast<int>(list.entries.size()) ? index : -1;
}

std::string PlainControls::GetDlgItemText(int id) const {
    auto it = m_texts.find(id);
    if (it != m_texts.end()) return it->second;
    // A combo box's edit shows its selected entry.
    return Selected(id);
}

void PlainControls::SetDlgItemText(int id, std::string_view text) {
    m_texts[id] = std::string(text);
}

void PlainControls::ShowItem(int id, bool show) {
    if (show)
        m_hidden.erase(id);
    else
        m_hidden.insert(id);
}

const std::vector<std::string>& PlainControls::Entries(int id) const {
    static const std::vector<std::string> none;
    auto it = m_lists.find(id);
    return it == m_lists.end() ? none : it->second.entries;
}

std::string PlainControls::Selected(int id) const { return GetText(id, GetCurSel(id)); }

bool PlainControls::IsShown(int id) const { return m_hidden.count(id) == 0; }

}  // namespace veskarin
