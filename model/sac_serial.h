#pragma once
// SAC pole-zero text as a serialisation of a pole-zero response: the one reader of the text's
// numbers, and the writer of a response the program makes itself (from an XML inventory, say)
// under its own asterisk header.  (Reading the text's headers is the file formats' business:
// formats/sac_text.h.)

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/timestamp.h"
#include "model/channel_epoch.h"
#include "model/response.h"

namespace veskarin {

// A declared zero or pole count above this is read as this count, and one below its
// negative as that.  A text of 131071 characters cannot hold more lines than this, and a
// larger count (2000000000, say) would only make the reader allocate gigabytes of origin
// zeros; a negative count lists nothing whatever its size, and the bound keeps the zero count
// taken from it (one or two less for velocity and acceleration) within int.
inline constexpr int kMaxDeclaredCount = 65536;

// Reads text (lines ending in CR LF) into response, replacing it whole: zeros, poles, the
// declared counts and the constant.  Gives false when the text has no "ZEROS"; response is
// then empty with constant 0.  Never fails otherwise: a missing "POLES" gives no poles, a
// missing "CONSTANT" the constant 0, a line without numbers (0, 0), pole lines past the end of
// the text (0, 0); only the first 127 characters of a zero or pole line are read.  A negative
// count gives no entries.
bool ReadSacText(std::string_view text, PoleZeroResponse& response);

// The program's own asterisk header between its two rules: a line for each code given,
// "* Start" and "* End" (year,day,clock) when given, then a "* Converted" line per note.  The
// values stand in column 23, where the header reader (formats/sac_text.h) takes them.
std::string OwnAsteriskHeader(const std::optional<std::string>& network,
                              const std::optional<std::string>& station,
                              const std::optional<std::string>& channel,
                              const std::optional<std::string>& location,
                              const std::optional<SQL_TIMESTAMP_STRUCT>& start,
                              const std::optional<SQL_TIMESTAMP_STRUCT>& end,
                              std::span<const std::string> notes);

// The body of response: "ZEROS n" and every zero, "POLES n" and every pole, "CONSTANT c",
// each number "%.15g" (fifteen significant digits, a three-digit exponent as the program's
// printf writes it: formats/c_format.h), lines ending in CR LF.  The counts are
// those of the lists, not the declared ones.
std::string WriteSacBody(const PoleZeroResponse& response);

// A pole-zero epoch as the program writes it: its own asterisk header with the four codes,
// the start, the end unless the epoch is open, and a "* Converted" line for each of the
// response's conversions, then the body.
std::string WriteSacText(const ChannelId& id, const Interval& interval,
                         const PoleZeroResponse& response);

// A number as the body writes it, read back: what a response holds after a trip through its
// text.
double AsWrittenInSacText(double value);

}  // namespace veskarin
