/*
 * Builds comparable curves from an epoch's response and answers what the display asks of them:
 * values between points, ratios, the frequency range and legend texts. CompareEpoch and
 * CompareComplete fill a ComparedCurve from two different evaluations. AmplitudeAt and PhaseAt
 * both find their place in it through Bracket, and RatioToReference relies on AmplitudeAt for the
 * reference. Bracket searches by bisection, so a curve's points must be in ascending order of
 * frequency.
 */
#include "response/compared_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "formats/translate.h"
#include "model/channel_id.h"
#include "response/pole_zero.h"

namespace veskarin {

namespace {

// atan2 keeps the quadrant and copes with a zero real part: (0, 1) gives 90 and (-1, 0) gives 180.
double PhaseOf(Complex k) { return std::atan2(k.im, k.re) * 180.0 / std::numbers::pi; }

// The index i with frequency[i] <= f <= frequency[i + 1], and the log-frequency fraction.
std::optional<std::pair<std::size_t, double>> Bracket(const ComparedCurve& curve, double f) {
    const auto& p = curve.points;
    // Written as a negation so that NaN is refused too; it would slip through the range test
    // below.
    if (p.empty() || !(f > 0.0)) return std::nullopt;
    if (p.size() == 1) {
        // One point spans no interval, so only its exact frequency matches. The fraction 0 tells
        // callers not to read point i + 1.
        if (f == p.front().frequency) return std::pair<std::size_t, double>{0, 0.0};
        return std::nullopt;
    }
    if (f < p.front().frequency || f > p.back().frequency) return std::nullopt;
    auto it = std::upper_bound(p.begin(), p.end(), f, [](double v, const ComparedPoint& q) {
        return v < q.frequency;
    });
    std::size_t i = static_cast<std::size_t>(it - p.begin());
    // upper_bound finds the first point above f, so the one before it starts the interval; the cap
    // keeps i + 1 valid at the last point. With points at 1, 2 and 4 Hz, f = 2 gives i = 1 and
    // fraction 0, and f = 4 gives i = 1 and fraction 1.
    i = i == 0 ? 0 : std::min(i - 1, p.size() - 2);
    const double a = p[i].frequency;
    const double b = p[i + 1].frequency;
    // Without a positive, growing interval the logarithms give no usable fraction (equal ends
    // would divide by 0), so the lower point stands for it.
    if (!(a > 0.0) || !(b > a)) return std::pair<std::size_t, double>{i, 0.0};
    return std::pair<std::size_t, double>{i, std::log(f / a) / std::log(b / a)};
}

}  // namespace

ComparedCurve CompareEpoch(const ChannelEpoch& epoch, const CurveRequest& request) {
    ComparedCurve curve;
    curve.channel = DottedId(epoch.id);
    curve.epochText = EpochLegendText(epoch.interval);
    const CurveResult result = ComputeCurve(epoch.response, request);
    curve.family = result.sacRoute ? CURVE_POLE_ZERO : CURVE_FAP;
    curve.hasPhase = result.sacRoute;
    curve.points.reserve(result.points.size());
    if (result.sacRoute) {
        const MotionSet motion = SetForMotion(result.poleZero, request.motion);
        for (const ResponsePoint& p : result.points) {
            // Only the phase comes from this second evaluation; the amplitude stays the one
            // ComputeCurve gave. Motion and form must be those of the same request, or the two
            // would describe different responses.
            const Complex k =
                EvaluateResponse(motion.set, p.frequency, motion.zeroCount, request.form);
            curve.points.push_back({p.frequency, p.amplitude, PhaseOf(k)});
        }
    } else {
        for (const ResponsePoint& p : result.points)
            curve.points.push_back({p.frequency, p.amplitude, 0.0});
    }
    return curve;
}

std::string CompleteFault(const Response& response) {
    const auto* pz = std::get_if<PoleZeroResponse>(&response);
    const std::string fault = pz ? FullResponseFault(*pz) : Tr("у таблицы FAP нет звеньев");
    return fault.empty() ? fault : Tr("Полная характеристика не вычисляется: ") + fault;
}

std::vector<FullPoint> CompletePoints(const Response& response, const CurveRequest& request) {
    // This check also guards the std::get below, which throws when the response is not a
    // PoleZeroResponse.
    if (!CompleteFault(response).empty()) return {};
    const std::vector<double> grid = FullResponseGrid(request.lowText, request.highText,
                                                      request.pointsText, request.logX);
    return FullResponsePoints(std::get<PoleZeroResponse>(response), grid, request.motion,
                              request.form);
}

ComparedCurve CompareComplete(const ChannelEpoch& epoch, const CurveRequest& request) {
    ComparedCurve curve;
    curve.channel = DottedId(epoch.id);
    curve.epochText = EpochLegendText(epoch.interval);
    curve.family = CURVE_COMPLETE;
    // A response with a fault yields no points, so the curve comes back named but empty.
    for (const FullPoint& p : CompletePoints(epoch.response, request)) {
        double phase = std::remainder(p.phase, 360.0);
        // remainder can return -180 itself, which the half-open range excludes: 540 becomes -180
        // and then 180, while 270 becomes -90 and stays.
        if (phase <= -180.0) phase += 360.0;
        curve.points.push_back({p.frequency, p.amplitude, phase});
    }
    return curve;
}

std::string EpochLegendText(const Interval& interval) {
    std::string text = FormatTimestamp(interval.start) + " –";
    if (interval.end) text += " " + FormatTimestamp(*interval.end);
    return text;
}

std::string FamilyName(CurveFamily family) {
    switch (family) {
    case CURVE_POLE_ZERO: return Tr("полюса и нули");
    case CURVE_COMPLETE: return Tr("полный отклик");
    case CURVE_FAP: break;
    }
    return "FAP";
}

std::string CurveLegend(const ComparedCurve& curve) {
    std::string line = curve.channel + "  " + curve.epochText + "  " + FamilyName(curve.family);
    if (!curve.hasPhase) line += " " + Tr("(без фазы)");
    return line;
}

std::optional<double> AmplitudeAt(const ComparedCurve& curve, double frequencyHz) {
    const auto b = Bracket(curve, frequencyHz);
    if (!b) return std::nullopt;
    const double a0 = curve.points[b->first].amplitude;
    // At fraction 0 the next point is not looked at: it may not exist, and a bad amplitude there
    // must not spoil a good one here.
    if (b->second == 0.0) return a0 > 0.0 ? std::optional<double>(a0) : std::nullopt;
    const double a1 = curve.points[b->first + 1].amplitude;
    if (!(a0 > 0.0) || !(a1 > 0.0)) return std::nullopt;
    // A straight line in log amplitude: between 10 and 1000 at fraction 0.5 the result is 100.
    // Both ends must be positive for the logarithms.
    return std::exp(std::log(a0) + (std::log(a1) - std::log(a0)) * b->second);
}

std::optional<double> PhaseAt(const ComparedCurve& curve, double frequencyHz) {
    if (!curve.hasPhase) return std::nullopt;
    const auto b = Bracket(curve, frequencyHz);
    if (!b) return std::nullopt;
    const double p0 = curve.points[b->first].phaseDegrees;
    if (b->second == 0.0) return p0;
    double step = curve.points[b->first + 1].phaseDegrees - p0;
    // Takes the shorter way round. From 170 to -170 the step of -340 becomes 20, so fraction 0.75
    // gives 185, which the wrap below turns into -175.
    if (step > 180.0) step -= 360.0;
    if (step < -180.0) step += 360.0;
    double p = p0 + step * b->second;
    if (p > 180.0) p -= 360.0;
    if (p <= -180.0) p += 360.0;
    return p;
}

std::vector<ComparedPoint> RatioToReference(const ComparedCurve& curve,
                                            const ComparedCurve& reference) {
    std::vector<ComparedPoint> ratio;
    ratio.reserve(curve.points.size());
    for (const ComparedPoint& p : curve.points) {
        const auto r = AmplitudeAt(reference, p.frequency);
        // Points without a usable ratio are dropped, so the result can be shorter than the curve
        // and its indices need not match.
        if (!r || !(p.amplitude > 0.0)) continue;
        // The amplitude field carries decibels here: ten times the reference gives 20, equal
        // amplitudes give 0.
        ratio.push_back({p.frequency, 20.0 * std::log10(p.amplitude / *r), 0.0});
    }
    return ratio;
}

ComparisonView FullView(const std::vector<ComparedCurve>& curves) {
    ComparisonView view;
    for (const ComparedCurve& curve : curves) {
        for (const ComparedPoint& p : curve.points) {
            if (!(p.frequency > 0.0) || !std::isfinite(p.frequency)) continue;
            // A lowHz of 0 means that no frequency has been taken yet, which works because only
            // positive ones get this far.
            if (view.lowHz == 0.0 || p.frequency < view.lowHz) view.lowHz = p.frequency;
            if (p.frequency > view.highHz) view.highHz = p.frequency;
        }
    }
    // True when no point counted or all share one frequency. A lone 5 Hz widens to 0.5 .. 50, so
    // the axis always has a positive width.
    if (!(view.highHz > view.lowHz)) {
        view.lowHz = view.lowHz > 0.0 ? view.lowHz / 10.0 : 1e-3;
        view.highHz = view.highHz > 0.0 ? view.highHz * 10.0 : 20.0;
    }
    return view;
}

std::string AmplitudeAxisLabel(MotionKind motion, ResponseForm form) {
    return Tr("Амплитуда") + ", " + std::string(UnitLabel(motion, form));
}

}  // namespace veskarin
