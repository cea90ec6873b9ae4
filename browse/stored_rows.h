#pragma once
// The stored rows of CALIBRATION as a list: each row's channel, interval, which texts it holds
// and its SENS and FREQ, optionally only the rows of some codes, in the order of their codes
// and start.

#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "model/channel_epoch.h"
#include "model/channel_id.h"
#include "model/interval.h"

namespace veskarin {

// The codes a listing keeps to; an absent code keeps every row.
struct StoredRowFilter {
    std::optional<std::string> network, station, channel, location;
};

struct StoredRowSummary {
    ChannelId channel;
    Interval interval;
    bool hasSac = false, hasFap = false;
    std::optional<double> sens, freq;  // none: NULL
};

struct StoredRowList {
    std::vector<StoredRowSummary> rows;
    std::string failure;  // the driver's message when the query failed, else empty
};

// Every value of the filter is a statement parameter.
StoredRowList ListStoredRows(const DbConnection& db, const StoredRowFilter& filter);

// Every stored epoch of one channel, in the order of their start: the response of its SAC text
// where the row has one, else of its FAP text (a row with neither is left out).
struct StoredEpochList {
    std::vector<ChannelEpoch> epochs;
    std::string failure;  // the driver's message when the query failed, else empty
};
StoredEpochList ReadChannelEpochs(const DbConnection& db, const ChannelId& channel);

}  // namespace veskarin
