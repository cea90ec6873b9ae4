#pragma once
// The curves of the comparison window and of `veskarin-cli plot`: each one response of one
// epoch computed over the same settings, with its phase where the response has one, and the
// legend that names it.  A kind of curve (pole-zero, complete response, table) is a family
// of its own; the painter draws every family alike and leaves the phase panel empty for a
// curve without phase.

#include <optional>
#include <string>
#include <vector>

#include "model/channel_epoch.h"
#include "response/curve.h"
#include "response/full_response.h"

namespace veskarin {

enum CurveFamily {
    CURVE_POLE_ZERO,  // the poles and zeros with their constant
    CURVE_COMPLETE,   // every stage of the channel's response
    CURVE_FAP,        // a frequency-amplitude-phase table: amplitudes only
};

struct ComparedPoint {
    double frequency = 0.0;     // hertz
    double amplitude = 0.0;     // in the settings' form, as the listing gives it
    double phaseDegrees = 0.0;  // (-180, 180]; 0 for a curve without phase
};

struct ComparedCurve {
    std::string channel;    // "NET.STA.LOC.CHA"
    std::string epochText;  // the interval as the window writes it
    CurveFamily family = CURVE_POLE_ZERO;
    bool hasPhase = true;
    std::vector<ComparedPoint> points;
};

// The curve of one epoch: amplitudes exactly those of ComputeCurve with `request` (so the
// drawn points are the listing's), phases of the same motion and form.
ComparedCurve CompareEpoch(const ChannelEpoch& epoch, const CurveRequest& request);

// Why the epoch's complete response cannot be evaluated, as `curve --full` refuses it
// ("Полная характеристика не вычисляется: звено 3 (ResponseList)"); empty when it can.
std::string CompleteFault(const Response& response);

// The complete response on the request's grid, every point as `curve --full` lists it; empty
// when CompleteFault is not.
std::vector<FullPoint> CompletePoints(const Response& response, const CurveRequest& request);

// The epoch's complete response as a curve of CURVE_COMPLETE: the points of CompletePoints,
// the phase brought into (-180, 180].
ComparedCurve CompareComplete(const ChannelEpoch& epoch, const CurveRequest& request);

// The epoch's interval as the legend writes it: "start – end", or "start –" when open.
std::string EpochLegendText(const Interval& interval);

// The family's name in the legend: "полюса и нули", "полный отклик", "FAP".
std::string FamilyName(CurveFamily family);

// The legend line of a curve: channel, epoch, family, and for a curve without phase
// "(без фазы)".
std::string CurveLegend(const ComparedCurve& curve);

// The curve's amplitude at frequencyHz, interpolated log-log between its points; none outside
// its frequencies or where an amplitude is not positive.
std::optional<double> AmplitudeAt(const ComparedCurve& curve, double frequencyHz);

// The curve's phase at frequencyHz, interpolated over log frequency (across the shorter way
// round the circle); none for a curve without phase or outside its frequencies.
std::optional<double> PhaseAt(const ComparedCurve& curve, double frequencyHz);

// 20 log10 of the curve's amplitude over the reference's at each of the curve's frequencies
// where both have one: (frequency, dB) pairs.
std::vector<ComparedPoint> RatioToReference(const ComparedCurve& curve,
                                            const ComparedCurve& reference);

// What part of the curves shows, and how.
struct ComparisonView {
    double lowHz = 0.0;   // the frequency axis' left end
    double highHz = 0.0;  // its right end
    // The amplitude axis' ends; none: the decades around the curves' amplitudes in view.
    std::optional<double> lowAmplitude;
    std::optional<double> highAmplitude;
    int reference = -1;  // the curve the ratios are taken to; -1: no ratio panel
    std::string amplitudeLabel;  // the amplitude axis' label with its unit
};

// The frequency range of every curve's points (1e-3 .. 20 Hz when there are none).
ComparisonView FullView(const std::vector<ComparedCurve>& curves);

// The amplitude's axis label of the settings: "Амплитуда, counts*sec/nm".
std::string AmplitudeAxisLabel(MotionKind motion, ResponseForm form);

}  // namespace veskarin
