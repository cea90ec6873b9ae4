#pragma once
// The rule every write of a channel's rows keeps: no two rows of a channel overlap, and each
// row starts before it ends.  An open row reaches to the end of time.  Pure values: the
// writers read the channel's rows inside their locked unit and ask here before they write.

#include <optional>
#include <span>
#include <string>

#include "model/interval.h"

namespace veskarin {

// -1, 0 or 1 as `a` is before, at or after `b`, the fraction of a second included.
int CompareTimes(const SQL_TIMESTAMP_STRUCT& a, const SQL_TIMESTAMP_STRUCT& b);

// Whether the interval ends at or before its start.
bool IsReversed(const Interval& interval);

// Whether the two intervals share a moment; an interval ending where the other starts does not.
bool Overlaps(const Interval& a, const Interval& b);

// The first of `stored` (in their order) that `added` overlaps; none when it fits.
std::optional<Interval> FirstOverlapping(std::span<const Interval> stored, const Interval& added);

// "start / end" as the operator reads an interval, an open end said in words.
std::string IntervalWords(const Interval& interval);

// The refusal of a write whose row would overlap `stored`, translated.
std::string OverlapRefusal(const Interval& stored);

// The refusal of a write whose row would end at or before its start, translated.
std::string ReversedRefusal(const Interval& interval);

// The refusal of the first fault of `added` among `stored`: reversed, or overlapping one of
// them; empty when it fits.
std::string RefusalOf(std::span<const Interval> stored, const Interval& added);

}  // namespace veskarin
