#pragma once
// RESP files, the text format of rdseed and evalresp: one or many channel responses, each
// from its "B050F03 Station" line, as blockette lines ("B053F07  A0 normalization factor:
// 1.0", "B053F10-13  0  0.0 0.0 0.0 0.0"), with LF, CR LF or CR line ends.  Each channel
// epoch becomes a block exactly like a StationXML epoch: every stage kept, the first
// analogue pole-zero stage written as SAC text in the convention of the IRIS SACPZ service,
// and an epoch without one (pressure, volts, a polynomial, ...) kept with its reason.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/channel_epoch.h"

namespace veskarin {

// Whether the lines are a RESP file: a blockette line B050F03 stands before any other line
// that is neither a comment (#) nor blank.
bool IsRespFile(std::span<const std::string> lines);

struct RespRead {
    std::vector<ChannelEpoch> epochs;  // in file order; the refusal without its opening words
    std::string fault;  // for a file that cannot be right: file, block and field named
};

// Reads the lines of a RESP file named fileName.
RespRead ReadRespLines(std::span<const std::string> lines, std::string_view fileName);

}  // namespace veskarin
