#pragma once
// The file that the amplitude-frequency window's "ЗАПИСЬ В ФАЙЛ" writes: a CAL2/FAP2 header
// followed by the listed curve, amplitudes turned into the chosen layout's convention.

#include <optional>
#include <string>
#include <string_view>

#include "formats/file_format.h"
#include "response/response_types.h"

namespace veskarin {

// The bytes of the file, every line ending in CR LF.  layout is FileFormat::FapKvq or
// FileFormat::FapGse2, or none when the operator cancelled the format choice (an empty label, the
// lines as listed).  By layout and form: KVQ counts, amplitude * 0.001 (ScaleFapLines); KVQ
// nm, 1e18 / amplitude; GSE2 counts, 1e21 / amplitude; GSE2 nm, the lines as listed.  The
// header counts the listing's line ends as its triplets.
std::string BuildCurveFile(std::string_view listing, ResponseForm form, std::optional<FileFormat> layout,
                           std::string_view station, std::string_view channel,
                           std::string_view timeText);

}  // namespace veskarin
