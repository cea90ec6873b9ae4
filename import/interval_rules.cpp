#include "import/interval_rules.h"

#include <tuple>

#include "formats/timestamp.h"
#include "formats/translate.h"

namespace veskarin {

int CompareTimes(const SQL_TIMESTAMP_STRUCT& a, const SQL_TIMESTAMP_STRUCT& b) {
    const auto key = [](const SQL_TIMESTAMP_STRUCT& t) {
        return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.fraction);
    };
    return key(a) < key(b) ? -1 : key(b) < key(a) ? 1 : 0;
}

bool IsReversed(const Interval& interval) {
    return interval.end && CompareTimes(interval.start, *interval.end) >= 0;
}

bool Overlaps(const Interval& a, const Interval& b) {
    const bool aBeforeBEnds = !b.end || CompareTimes(a.start, *b.end) < 0;
    const bool bBeforeAEnds = !a.end || CompareTimes(b.start, *a.end) < 0;
    return aBeforeBEnds && bBeforeAEnds;
}

std::optional<Interval> FirstOverlapping(std::span<const Interval> stored, const Interval& added) {
    for (const Interval& row : stored)
        if (Overlaps(row, added)) return row;
    return std::nullopt;
}

std::string IntervalWords(const Interval& interval) {
    return FormatTimestamp(interval.start) + " / " +
           (interval.end ? FormatTimestamp(*interval.end) : Tr("без конца"));
}

std::string OverlapRefusal(const Interval& stored) {
    return Tr("Интервал пересекается с записью") + " " + IntervalWords(stored);
}

std::string ReversedRefusal(const Interval& interval) {
    return Tr("Начало интервала должно быть раньше его конца:") + " " + IntervalWords(interval);
}

std::string RefusalOf(std::span<const Interval> stored, const Interval& added) {
    if (IsReversed(added)) return ReversedRefusal(added);
    if (const auto row = FirstOverlapping(stored, added)) return OverlapRefusal(*row);
    return {};
}

}  // namespace veskarin
