#pragma once
// A channel as the network names it: network, station, location and channel code.  One type
// for the codes everywhere: the readers give it, the store keys its rows by it, the browser
// lists it and the curve window is titled by it.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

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

// `code` cut to at most kMaxCodeLength bytes without breaking a character: a UTF-8 character
// that does not fit whole goes with the rest (bytes that are not UTF-8 are cut where they
// reach the limit).
std::string CutCode(std::string_view code);

// "NET.STA.LOC.CHA", the form data centres and the block list write (an empty location
// leaves two dots together).
std::string DottedId(const ChannelId& id);

}  // namespace veskarin
