#include "browse/selector.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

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

// Puts `texts` in the order of their `keys`, keeping entries of equal keys in the order they
// came; a list already in order costs one pass.
template <typename Key>
void SortByKeys(std::vector<std::string>& texts, const std::vector<Key>& keys) {
    if (std::is_sorted(keys.begin(), keys.end())) return;
    std::vector<std::uint32_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    for (const std::uint32_t i : order) sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

}  // namespace

// Each entry is folded once into a key; keys compare byte by byte as unsigned characters, a
// prefix before what extends it, which is the list order.  Entries of up to 8 bytes without a
// NUL (every code) fold into one number each, its bytes from the most significant down and
// zeros after the text, which compares the same way.
void SortForList(std::vector<std::string>& texts) {
    std::array<unsigned char, 256> fold;
    for (int c = 0; c < 256; ++c) fold[c] = Folded(static_cast<char>(c));
    const bool short_ = std::all_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.size() <= 8 && t.find('\0') == std::string::npos;
    });
    if (short_) {
        std::vector<std::uint64_t> keys(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::uint64_t key = 0;
            for (std::size_t k = 0; k < 8; ++k)
                key = key << 8 |
                      (k < texts[i].size() ? fold[static_cast<unsigned char>(texts[i][k])] : 0);
            keys[i] = key;
        }
        SortByKeys(texts, keys);
        return;
    }
    std::vector<std::string> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        keys[i].resize(texts[i].size());
        for (std::size_t k = 0; k < texts[i].size(); ++k)
            keys[i][k] = static_cast<char>(fold[static_cast<unsigned char>(texts[i][k])]);
    }
    SortByKeys(texts, keys);
}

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
    if (sorted) SortForList(texts);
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
