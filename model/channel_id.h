#pragma once
// A channel as the network names it: network, station, location and channel code.  One type
// for the codes everywhere: the readers give it, the store keys its rows by it, the browser
// lists it and the curve window is titled by it.

#include <compare>
#include <cstddef>
#include <string>

namespace veskarin {

// Codes are handled as at most this many characters (they pass through 8-byte buffers),
// although the columns allow 8.
inline constexpr std::size_t kMaxCodeLength = 7;

struct ChannelId {
    std::string network;
    std::string station;
    std::string location;
    std::string channel;

    auto operator<=>(const ChannelId&) const = default;
};

// "NET.STA.LOC.CHA", the form data centres and the block list write (an empty location
// leaves two dots together).
std::string DottedId(const ChannelId& id);

}  // namespace veskarin
