#pragma once
// SAC pole-zero text as a serialisation of a pole-zero response: the one reader of the text's
// numbers.  (The text's headers are the file formats' business: formats/sac_text.h.)

#include <string_view>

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

}  // namespace veskarin
