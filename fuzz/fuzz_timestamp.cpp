// Any bytes as a timestamp text, an interval text and a SAC start value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/sac_text.h"
#include "formats/timestamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veskarin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The text need not be a real time: whatever comes back must have no fraction and must format
    // to at most 19 characters.
    const SQL_TIMESTAMP_STRUCT t = ParseTimestamp(text);
    if (t.fraction != 0) __builtin_trap();
    const std::string shown = FormatTimestamp(t);
    if (shown.size() > 19) __builtin_trap();
    const SQL_TIMESTAMP_STRUCT s = ParseSacStartTime(text);
    if (s.month > 12 || s.day > 31) __builtin_trap();
    // When an end is found, the start, the end and a separator of three characters must account
    // for the whole text, so the split loses nothing.
    IntervalText interval = SplitIntervalText(text);
    if (interval.end && interval.start.size() + 3 + interval.end->size() != text.size())
        __builtin_trap();
    (void)FormatIntervalEntry(t, s);
    (void)HashTimeToDots(text);
    return 0;
}
