#pragma once
// The complete response of a channel: every stage of its chain (poles and zeros in the Laplace
// plane in radians per second or in hertz, or in the Z plane; coefficients; FIR filters with
// their symmetry; gains), multiplied, in counts per unit
// of ground motion.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/complex.h"
#include "model/response.h"
#include "response/response_types.h"

namespace veskarin {

// Why the chain cannot be evaluated, naming the stage ("звено 3 (ResponseList)"); empty when
// it can.  A chain without stages cannot.
std::string FullResponseFault(const PoleZeroResponse& response);

// One stage's response at frequencyHz: the filter (1 for a gain alone) scaled to its gain at
// the gain's frequency (the gain over the filter's amplitude there), a
// digital stage on its decimation's input rate, a filter of taps alone about its middle tap
// (the delay of its taps taken out, as the data are corrected for it).
Complex StageResponse(const ResponseStage& stage, double frequencyHz);

// The product of every stage at frequencyHz, in counts per unit of the chain's input.
Complex ChainResponse(std::span<const ResponseStage> stages, double frequencyHz);

// The chain in counts per metre (displacement), per metre per second or per metre per
// second squared, by the motion kind.
Complex FullResponse(const PoleZeroResponse& response, double frequencyHz, MotionKind motion);

struct FullPoint {
    double frequency = 0.0;
    double amplitude = 0.0;  // as the pole-zero curve scales it: 1e9 |H|, or 1e9 / |H|
    double phase = 0.0;      // degrees, continued from point to point
};

// The complete response at every frequency, in the form; the phase of the first point in
// (-180, 180], each next one within 180 of the one before.
std::vector<FullPoint> FullResponsePoints(const PoleZeroResponse& response,
                                          std::span<const double> frequenciesHz, MotionKind motion,
                                          ResponseForm form);

// The grid of a curve request (decade or linear, as the pole-zero curve's).
std::vector<double> FullResponseGrid(std::string_view lowText, std::string_view highText,
                                     std::string_view pointsText, bool logX);

// The listing of the points as the pole-zero curve lists its own, with the phase in the third
// column: "%10.7lf", three blanks, "%10.7le" (decade grid) or "%10.7lg" (linear), three blanks,
// "%10.4lf"; each line ending in CR LF.
std::string FullResponseListing(std::span<const FullPoint> points, bool logX);

}  // namespace veskarin
