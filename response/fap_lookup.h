#pragma once
// Values taken from FAP tables: the calibration value at one frequency and the amplitude the
// amplitude-frequency window shows for one triplet.

#include <optional>
#include <string_view>

#include "response/response_types.h"

namespace veskarin {

// The calibration value (nm/counts) the triplets of text give at frequencyHz: 1e18 / A at a
// table frequency equal to it; between two table frequencies (the previous one below, this
// one above) 1e18 over the mean of the two amplitudes; before the first frequency the mean
// is taken with a previous amplitude of 0.  None when the triplets run out first.  Tokens are
// separated by blank, CR and LF (a TAB belongs to its token); a last frequency without an
// amplitude is ignored, a last pair without its phase still counts.
std::optional<double> FapCalibrationAt(std::string_view text, double frequencyHz);

// The value shown for a FAP amplitude: A * 1000 in FORM_COUNTS_PER_NM, 1e18 / A in
// FORM_NM_PER_COUNT; with convertMotion the displacement and acceleration kinds are then
// changed by the factor 2 pi / f or 2 pi f that turns the table's velocity response into
// theirs.
double ConvertFapAmplitude(double amplitude, double frequencyHz, ResponseForm form,
                           MotionKind motion, bool convertMotion);

}  // namespace veskarin
