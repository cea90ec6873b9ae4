#pragma once
// The checks every response passes before it is loaded or stored, whatever its source: a file
// of any format, a data centre's inventory or the text the operator typed into the panel.  A
// response that cannot be right (a number that is not finite, a negative count, a zero
// constant, a table without rows or with frequencies the CALIB lookup cannot search) is
// refused with one message per fault, naming the field.

#include <string>
#include <string_view>
#include <vector>

#include "model/channel_epoch.h"
#include "model/response.h"

namespace veskarin {

// What is wrong with the response, one text per fault ("CONSTANT: ноль"); empty for a response
// that can be right.  Pole-zero: both declared counts at least 0, every zero and pole and the
// constant finite, the constant not zero.  Table: at least one row, every number finite, the
// frequencies positive and strictly increasing.  Of a list (zeros, poles, rows) the first
// fault alone is told.
std::vector<std::string> CheckResponse(const Response& response);

// What the numbers of a SAC pole-zero text cannot show: a POLES count above the pole lines
// listed before CONSTANT (or the end), where the reader would take the constant's line, and
// the lines past it, as poles.  Zeros left out are zeros at the origin, as IRIS writes them.
std::vector<std::string> CheckSacListing(std::string_view text);

// CheckSacListing of a pole-zero response's text, then CheckResponse: the faults of a response
// together with the text it was read from.
std::vector<std::string> CheckResponseWithText(const Response& response, std::string_view text);

// What is wrong with the SENS a row would get: not finite, or zero; empty otherwise.
std::string CheckSens(double sens);

// The faults joined into the operator's one message: "file, блок n: fault; fault".  `block`
// counts from 1; 0 leaves it out (a one-block file), an empty file name leaves that out.
std::string ResponseFaultsText(std::string_view fileName, std::size_t block,
                               const std::vector<std::string>& faults);

// Why an epoch with a row's SENS cannot be written, as one message; empty when it can: its
// start and end are real dates and times, its response passes CheckResponse and the SENS
// CheckSens.  The last check before any write.
std::string EpochFault(const ChannelEpoch& epoch, double sens);

}  // namespace veskarin
