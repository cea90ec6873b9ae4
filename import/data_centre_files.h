#pragma once
// Response files as data centres write them: SAC pole-zero files with the IRIS web service's,
// ObsPy's or the "NSCL" header, several epochs in one file, sections in any order, a named
// input unit; and GSE2 calibration files with PAZ2 and DIG2 stages.  Each response becomes a
// block whose panel text is the program's own asterisk header and pole-zero body.

#include <sqltypes.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/response_blocks.h"

namespace veskarin {

// Whether the lines are a SAC pole-zero file with data-centre headers: the first line begins
// with "*", and the header before the first body names a field in upper case (NETWORK,
// STATION, CHANNEL, START, INPUT UNIT, ...) and none in the program's own mixed case.
bool IsDataCentreSacFile(std::span<const std::string> lines);

// The blocks of such a file, one per header and body.
std::vector<ResponseBlock> ReadDataCentreSacBlocks(std::span<const std::string> lines);

// Whether a CAL2 file holds a PAZ2 stage (else it is a FAP table).
bool IsGse2PazFile(std::span<const std::string> lines);

// One block per CAL2 line: the PAZ2 stages' poles and zeros, the constant the product of their
// scale factors and the DIG2 sensitivities, in counts per metre of displacement.
std::vector<ResponseBlock> ReadGse2PazBlocks(std::span<const std::string> lines);

// An end on or after the last day of this year stands for an open-ended epoch (2037-12-31,
// 2599-12-31, 3000-01-01, ...).
inline constexpr int kOpenEndedYear = 2037;
bool IsOpenEnded(const SQL_TIMESTAMP_STRUCT& end);

// An input unit: the factor that brings the constant to counts per metre and the origin zeros
// that bring velocity or acceleration to displacement.
struct UnitConversion {
    double factor = 1.0;
    int originZeros = 0;
};

// The conversion of a ground-motion unit (M, NM, M/S, M/S**2, ... in any case); none for a
// unit the program does not know.
std::optional<UnitConversion> InputUnitConversion(std::string_view unit);

}  // namespace veskarin
