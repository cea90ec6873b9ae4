#pragma once
// A validity interval: a start and, unless the epoch is still open, an end, in the program's
// time type (local wall-clock time to the second; see formats/timestamp.h).

#include <optional>

#include "formats/timestamp.h"

namespace veskarin {

struct Interval {
    SQL_TIMESTAMP_STRUCT start{};
    std::optional<SQL_TIMESTAMP_STRUCT> end;  // none: open, valid until further notice

    bool IsOpen() const { return !end.has_value(); }
};

}  // namespace veskarin
