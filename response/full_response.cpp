#include "response/full_response.h"

#include <cmath>
#include <numbers>

#include "formats/c_format.h"
#include "formats/number_reading.h"
#include "formats/translate.h"
#include "response/grids.h"

namespace veskarin {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }

Complex Scaled(Complex a, double k) { return {a.re * k, a.im * k}; }

Complex Unit(double angle) { return {std::cos(angle), std::sin(angle)}; }

// A0 * product (x - zero) / product (x - pole)
Complex PoleZeroAt(const ResponseStage& s, Complex x) {
    Complex n{s.normalization, 0.0}, d{1.0, 0.0};
    for (const Complex& z : s.zeros) n = n * (x - z);
    for (const Complex& p : s.poles) d = d * (x - p);
    return n / d;
}

// sum c_k x^k, by Horner from the last coefficient
Complex Polynomial(const std::vector<double>& c, Complex x) {
    Complex sum{};
    for (std::size_t k = c.size(); k-- > 0;) sum = sum * x + Complex{c[k], 0.0};
    return sum;
}

// Every tap of a FIR filter: a symmetric one lists the first half (an odd count with its
// middle tap last).
std::vector<double> AllTaps(const ResponseStage& s) {
    std::vector<double> taps = s.numerators;
    if (s.symmetry == FirSymmetry::None || taps.empty()) return taps;
    const std::size_t mirrored = s.symmetry == FirSymmetry::Odd ? taps.size() - 1 : taps.size();
    for (std::size_t k = mirrored; k-- > 0;) taps.push_back(s.numerators[k]);
    return taps;
}

double SampleInterval(const ResponseStage& s) {
    return s.decimation && s.decimation->inputRate > 0.0 ? 1.0 / s.decimation->inputRate : 0.0;
}

// The stage's filter at f, without its gain: 1 for a stage of a gain alone.
Complex FilterAt(const ResponseStage& s, double f) {
    Complex h{1.0, 0.0};
    const double omega = kTwoPi * f;
    const double dt = SampleInterval(s);
    switch (s.filter) {
    case StageFilter::PoleZero:
        if (s.domain == StageDomain::Digital)
            h = PoleZeroAt(s, Unit(omega * dt));
        else
            h = PoleZeroAt(s, Complex{0.0, s.domain == StageDomain::LaplaceHertz ? f : omega});
        break;
    case StageFilter::Coefficients:
    case StageFilter::Fir: {
        if (s.numerators.empty()) break;  // a gain alone
        const std::vector<double> taps = s.filter == StageFilter::Fir ? AllTaps(s) : s.numerators;
        if (s.domain == StageDomain::Digital) {
            const Complex w = Unit(-omega * dt);  // z^-1
            h = Polynomial(taps, w);
            // a filter of taps alone is taken about its middle tap: the delay of its taps is
            // the one its decimation states and the data are corrected for
            if (s.denominators.empty())
                h = h * Unit(omega * dt * static_cast<double>(taps.size() - 1) / 2.0);
            if (!s.denominators.empty()) h = h / Polynomial(s.denominators, w);
        } else {
            const Complex x{0.0, s.domain == StageDomain::LaplaceHertz ? f : omega};
            h = Polynomial(taps, x);
            if (!s.denominators.empty()) h = h / Polynomial(s.denominators, x);
        }
        break;
    }
    default: break;
    }
    return h;
}

// What the filter is multiplied by: the stage's gain; where the gain is stated at another
// frequency than a pole-zero stage's A0 normalises it, the gain over the filter's amplitude at
// the gain's frequency (A0 taken again there), and for taps whose gain is stated at 0 Hz, the
// gain over their sum (the filter brought to unity at 0 Hz).  1 for a stage without a gain.
double GainScale(const ResponseStage& s) {
    if (!s.hasGain) return 1.0;
    const bool renormalised =
        (s.filter == StageFilter::PoleZero && s.normalizationFrequency != s.gainFrequency) ||
        ((s.filter == StageFilter::Fir || s.filter == StageFilter::Coefficients) &&
         s.domain == StageDomain::Digital && !s.numerators.empty() && s.gainFrequency == 0.0);
    if (!renormalised) return s.gain;
    const Complex at = FilterAt(s, s.gainFrequency);
    const double amplitude = std::hypot(at.re, at.im);
    return amplitude > 0.0 && std::isfinite(amplitude) ? s.gain / amplitude : s.gain;
}

}  // namespace

std::string FullResponseFault(const PoleZeroResponse& response) {
    if (response.stages.empty()) return Tr("у отклика нет звеньев");
    for (const ResponseStage& s : response.stages) {
        const std::string name = Tr("звено ") + std::to_string(s.number) + " (" + s.kind + ")";
        if (s.filter == StageFilter::ResponseList || s.filter == StageFilter::Polynomial)
            return name + Tr(": полная характеристика такого звена не вычисляется");
        const bool digital = s.domain == StageDomain::Digital &&
                             (s.filter == StageFilter::PoleZero || s.filter == StageFilter::Fir ||
                              (s.filter == StageFilter::Coefficients && !s.numerators.empty()));
        if (digital && SampleInterval(s) == 0.0)
            return name + Tr(": у цифрового звена нет частоты дискретизации");
    }
    return {};
}

Complex StageResponse(const ResponseStage& s, double f) {
    return Scaled(FilterAt(s, f), GainScale(s));
}

Complex ChainResponse(std::span<const ResponseStage> stages, double f) {
    Complex h{1.0, 0.0};
    for (const ResponseStage& s : stages) h = h * StageResponse(s, f);
    return h;
}

namespace {

// The chain's gain scales, once for all frequencies.
std::vector<double> GainScales(const PoleZeroResponse& response) {
    std::vector<double> scales;
    scales.reserve(response.stages.size());
    for (const ResponseStage& s : response.stages) scales.push_back(GainScale(s));
    return scales;
}

// counts per unit of the input, each time derivative of the input a factor i omega of
// displacement, each one the motion kind takes out a division by it
Complex MotionResponse(const PoleZeroResponse& response, std::span<const double> scales, double f,
                       MotionKind motion) {
    Complex h{response.unitFactor, 0.0};
    for (std::size_t i = 0; i < response.stages.size(); ++i)
        h = h * Scaled(FilterAt(response.stages[i], f), scales[i]);
    const int removed = motion == MOTION_DISPLACEMENT ? 0 : motion == MOTION_VELOCITY ? 1 : 2;
    const Complex iw{0.0, kTwoPi * f};
    for (int k = response.inputDerivatives; k > removed; --k) h = h * iw;
    for (int k = response.inputDerivatives; k < removed; ++k) h = h / iw;
    return h;
}

}  // namespace

Complex FullResponse(const PoleZeroResponse& response, double f, MotionKind motion) {
    return MotionResponse(response, GainScales(response), f, motion);
}

std::vector<FullPoint> FullResponsePoints(const PoleZeroResponse& response,
                                          std::span<const double> frequencies, MotionKind motion,
                                          ResponseForm form) {
    const std::vector<double> scales = GainScales(response);
    std::vector<FullPoint> out;
    out.reserve(frequencies.size());
    double previous = 0.0;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const Complex h = MotionResponse(response, scales, frequencies[i], motion);
        const double magnitude = std::hypot(h.re, h.im);
        double phase = std::atan2(h.im, h.re) * 180.0 / std::numbers::pi;
        if (i > 0) phase += 360.0 * std::round((previous - phase) / 360.0);
        previous = phase;
        out.push_back(
            {frequencies[i], form == FORM_NM_PER_COUNT ? 1e9 / magnitude : 1e9 * magnitude, phase});
    }
    return out;
}

std::vector<double> FullResponseGrid(std::string_view lowText, std::string_view highText,
                                     std::string_view pointsText, bool logX) {
    const double low = LenientAtof(lowText), high = LenientAtof(highText);
    const int points = LenientAtoi(pointsText);
    return logX ? MakeDecadeGrid(low, high, points) : MakeLinearGrid(low, high, points);
}

std::string FullResponseListing(std::span<const FullPoint> points, bool logX) {
    std::string out;
    out.reserve(points.size() * 48);
    for (const FullPoint& p : points) {
        out += FormatNumber("%10.7lf", p.frequency) + "   " +
               FormatNumber(logX ? "%10.7le" : "%10.7lg", p.amplitude) + "   " +
               FormatNumber("%10.4lf", p.phase) + "\r\n";
    }
    return out;
}

}  // namespace veskarin
