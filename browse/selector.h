#pragma once
// A selector as a value: its entries in the order the list shows them and the selected one.
// The browser and the date editor compute these; the windows only show them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/channel_id.h"

namespace veskarin {

struct Selector {
    std::vector<std::string> entries;
    int selected = -1;  // -1: nothing selected
    // Counts the times the list was emptied or refilled, so a window rewrites only the lists
    // a step touched.
    unsigned fills = 0;

    // The selected entry cut to `maxLength` characters; empty without a selection.
    std::string Selected(std::size_t maxLength = std::string::npos) const;
    // The selected entry as a code of a statement.
    std::string SelectedCode() const { return CutCode(Selected()); }

    // Empties the list.
    void Clear();
    // Empties the list and fills it with `texts`, kept in list order when `sorted`.
    void Fill(std::vector<std::string> texts, bool sorted);
    // Selects `index`; an index outside the list clears the selection.
    void Select(int index);
};

// Puts `texts` in the order a sorted list shows them (SortsBeforeOrEqual), keeping entries
// that sort equal in the order they came; a list already in that order costs one pass.
void SortForList(std::vector<std::string>& texts);

// The list order of sorted lists: letter case ignored, byte by byte otherwise; an entry goes
// after every entry that sorts before or equal to it.
bool SortsBeforeOrEqual(std::string_view a, std::string_view b);

// First entry that begins with `prefix` (letter case ignored), searched from the entry after
// `startAfter` to the end and then from the first entry; -1 searches from the first.  -1 when
// none matches.
int FindPrefix(const std::vector<std::string>& entries, int startAfter, std::string_view prefix);

}  // namespace veskarin
