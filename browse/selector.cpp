#include "browse/selector.h"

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

// Sorts before, never equal: the stable sort keeps equal entries in the order they came.
bool SortsBefore(std::string_view a, std::string_view b) { return !SortsBeforeOrEqual(b, a); }

}  // namespace

std::string Selector::Selected(std::size_t maxLength) const {
    if (selected < 0 || selected >= static_cast<int>(entries.size())) return {};
    std::string text = entries[selected];
    if (text.size() > maxLength) text.resize(maxLength);
    return text;
}

void Selector::Clear() {
    entries.clear();
    selected = -1;
    ++fills;
}

void Selector::Fill(std::vector<std::string> texts, bool sorted) {
    if (sorted)
        std::stable_sort(
            texts.begin(), texts.end(),
            [](const std::string& a, const std::string& b) { return SortsBefore(a, b); });
    entries = std::move(texts);
    selected = -1;
    ++fills;
}

void Selector::Select(int index) {
    selected = index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
}

bool SortsBeforeOrEqual(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]);
    }
    return a.size() <= b.size();
}

int FindPrefix(const std::vector<std::string>& entries, int startAfter, std::string_view prefix) {
    const int count = static_cast<int>(entries.size());
    if (count <= 0) return -1;
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        if (BeginsWithIgnoringCase(entries[i], prefix)) return i;
    }
    return -1;
}

}  // namespace veskarin
