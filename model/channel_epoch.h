#pragma once
// One channel's response over one validity interval: what every reader returns, what the
// store writes as one row and what the curve window draws.

#include <string>

#include "model/channel_id.h"
#include "model/interval.h"
#include "model/response.h"

namespace veskarin {

struct ChannelEpoch {
    ChannelId id;
    Interval interval;
    Response response;
    // The response's serialisation as it stands in its file or row (SAC text or FAP text,
    // lines ending in CR LF): kept so that what is stored, exported and shown is byte for
    // byte what was read.  A reader whose source has no such text writes it with the
    // serialiser of the response's family.
    std::string text;
    // Why the epoch cannot be stored (an input unit the program does not know, say), as the
    // operator's message; empty for an epoch that can.
    std::string refusal;
};

}  // namespace veskarin
