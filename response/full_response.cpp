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
Complex Polynomial(std::span<const double> c, Complex x) {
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

// sum c_k e^(-i phi k) by Clenshaw's recurrence on 2 cos phi: real numbers alone, one
// multiplication per tap.
Complex TapSum(std::span<const double> c, double phi) {
    if (c.empty()) return {};
    const double alpha = 2.0 * std::cos(phi);
    double b1 = 0.0, b2 = 0.0;
    for (std::size_t k = c.size() - 1; k >= 1; --k) {
        const double b0 = c[k] + alpha * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    // c_0 + e^(-i phi) b_1 - b_2
    return {c[0] + std::cos(phi) * b1 - b2, -std::sin(phi) * b1};
}

double SampleInterval(const ResponseStage& s) {
    return s.decimation && s.decimation->inputRate > 0.0 ? 1.0 / s.decimation->inputRate : 0.0;
}

// The stage's filter at f, without its gain: 1 for a stage of a gain alone; taps are the
// stage's numerators with a symmetric FIR's mirrored half (AllTaps).
Complex FilterAt(const ResponseStage& s, std::span<const double> taps, double f) {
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
        if (taps.empty()) break;  // a gain alone
        if (s.domain == StageDomain::Digital && s.denominators.empty() && taps.size() == 1) {
            h = {taps[0], 0.0};  // one tap is its own middle
        } else if (s.domain == StageDomain::Digital && s.denominators.empty()) {
            // a filter of taps alone is taken about its middle tap: the delay of its taps is
            // the one its decimation states and the data are corrected for
            h = TapSum(taps, omega * dt) *
                Unit(omega * dt * static_cast<double>(taps.size() - 1) / 2.0);
        } else if (s.domain == StageDomain::Digital) {
            const Complex w = Unit(-omega * dt);  // z^-1
            h = Polynomial(taps, w) / Polynomial(s.denominators, w);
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
double GainScale(const ResponseStage& s, std::span<const double> taps) {
    if (!s.hasGain) return 1.0;
    const bool renormalised =
        (s.filter == StageFilter::PoleZero && s.normalizationFrequency != s.gainFrequency) ||
        ((s.filter == StageFilter::Fir || s.filter == StageFilter::Coefficients) &&
         s.domain == StageDomain::Digital && !s.numerators.empty() && s.gainFrequency == 0.0);
    if (!renormalised) return s.gain;
    const Complex at = FilterAt(s, taps, s.gainFrequency);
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
    const std::vector<double> taps = AllTaps(s);
    return Scaled(FilterAt(s, taps, f), GainScale(s, taps));
}

Complex ChainResponse(std::span<const ResponseStage> stages, double f) {
    Complex h{1.0, 0.0};
    for (const ResponseStage& s : stages) h = h * StageResponse(s, f);
    return h;
}

namespace {

// z^e for e >= 0, by squaring.
Complex Power(Complex z, std::size_t e) {
    Complex result{1.0, 0.0};
    for (; e > 0; e >>= 1) {
        if (e & 1) result = result * z;
        z = z * z;
    }
    return result;
}

// A stage with what is the same at every frequency: its taps and its gain scale.
struct PreparedStage {
    const ResponseStage* stage;
    std::vector<double> taps;
    double scale;
};

std::vector<PreparedStage> Prepared(const PoleZeroResponse& response) {
    std::vector<PreparedStage> out;
    out.reserve(response.stages.size());
    for (const ResponseStage& s : response.stages) {
        std::vector<double> taps = AllTaps(s);
        const double scale = GainScale(s, taps);
        out.push_back({&s, std::move(taps), scale});
    }
    return out;
}

// counts per unit of the input, each time derivative of the input a factor i omega of
// displacement, each one the motion kind takes out a division by it
Complex MotionResponse(const PoleZeroResponse& response, std::span<const PreparedStage> stages,
                       double f, MotionKind motion) {
    Complex h{response.unitFactor, 0.0};
    for (const PreparedStage& s : stages) h = h * Scaled(FilterAt(*s.stage, s.taps, f), s.scale);
    const int removed = motion == MOTION_DISPLACEMENT ? 0 : motion == MOTION_VELOCITY ? 1 : 2;
    const Complex iw{0.0, kTwoPi * f};
    for (int k = response.inputDerivatives; k > removed; --k) h = h * iw;
    for (int k = response.inputDerivatives; k < removed; ++k) h = h / iw;
    return h;
}

}  // namespace

Complex FullResponse(const PoleZeroResponse& response, double f, MotionKind motion) {
    return MotionResponse(response, Prepared(response), f, motion);
}

namespace {

constexpr std::size_t kLanes = 8;

// A FIR stage about its middle tap at eight frequencies at once, as FilterAt computes it: the
// eight recurrences are independent, so they run side by side instead of each waiting for its
// own last step.  Each frequency is given e^(i w/2), half its phase step w: the step and the
// rotation to the middle tap are its powers.
// Eight doubles operated on together (the compiler uses the widest registers the build's
// instruction set has, as many times as it takes).
typedef double Lanes __attribute__((vector_size(kLanes * sizeof(double))));

void CentredTapSums(std::span<const double> c, const Complex* half, Complex* out) {
    Complex step[kLanes];
    Lanes alpha, b1 = {}, b2 = {};
    for (std::size_t j = 0; j < kLanes; ++j) {
        step[j] = half[j] * half[j];
        alpha[j] = 2.0 * step[j].re;
    }
    for (std::size_t k = c.size() - 1; k >= 1; --k) {
        const Lanes b0 = c[k] + alpha * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    const std::size_t turns = c.size() - 1;  // the middle tap is half of them away
    for (std::size_t j = 0; j < kLanes; ++j) {
        const Complex rotation = Power(half[j], turns);
        const Complex sum{c[0] + step[j].re * b1[j] - b2[j], -step[j].im * b1[j]};
        out[j] = sum * rotation;
    }
}

bool TapsAlone(const PreparedStage& s) {
    return s.stage->domain == StageDomain::Digital && s.stage->denominators.empty() &&
           s.taps.size() > 1 &&
           (s.stage->filter == StageFilter::Fir || s.stage->filter == StageFilter::Coefficients);
}

}  // namespace

std::vector<FullPoint> FullResponsePoints(const PoleZeroResponse& response,
                                          std::span<const double> frequencies, MotionKind motion,
                                          ResponseForm form) {
    const std::vector<PreparedStage> stages = Prepared(response);
    const std::size_t n = frequencies.size();
    // stage by stage over every frequency; the long FIR sums four frequencies at a time
    std::vector<Complex> h(n, Complex{response.unitFactor, 0.0});
    // e^(i w/2) of the last FIR stage's step at each frequency, with its sample interval
    std::vector<Complex> half(n + kLanes, Complex{1.0, 0.0}), sums(n + kLanes);
    double halfDt = 0.0;
    for (const PreparedStage& s : stages) {
        if (!TapsAlone(s)) {
            for (std::size_t i = 0; i < n; ++i)
                h[i] = h[i] * Scaled(FilterAt(*s.stage, s.taps, frequencies[i]), s.scale);
            continue;
        }
        // A decimating chain's next stage runs at a whole fraction of the last one's rate: its
        // half steps are whole powers of the last ones', with no sine or cosine taken again.
        const double dt = SampleInterval(*s.stage);
        const double ratio = halfDt > 0.0 ? dt / halfDt : 0.0;
        const double whole = std::round(ratio);
        if (whole >= 1.0 && whole <= 64.0 && std::fabs(ratio - whole) <= 1e-12 * whole) {
            const auto e = static_cast<std::size_t>(whole);
            for (std::size_t i = 0; i < n; ++i) half[i] = Power(half[i], e);
        } else {
            for (std::size_t i = 0; i < n; ++i) half[i] = Unit(kTwoPi * frequencies[i] * dt / 2.0);
        }
        halfDt = dt;
        std::size_t i = 0;
        for (; i + kLanes <= n; i += kLanes) CentredTapSums(s.taps, &half[i], &sums[i]);
        if (i < n) CentredTapSums(s.taps, &half[i], &sums[i]);  // into the padding
        for (i = 0; i < n; ++i) h[i] = h[i] * Scaled(sums[i], s.scale);
    }
    const int removed = motion == MOTION_DISPLACEMENT ? 0 : motion == MOTION_VELOCITY ? 1 : 2;
    std::vector<FullPoint> out;
    out.reserve(n);
    double previous = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Complex iw{0.0, kTwoPi * frequencies[i]};
        for (int k = response.inputDerivatives; k > removed; --k) h[i] = h[i] * iw;
        for (int k = response.inputDerivatives; k < removed; ++k) h[i] = h[i] / iw;
        const double magnitude = std::hypot(h[i].re, h[i].im);
        double phase = std::atan2(h[i].im, h[i].re) * 180.0 / std::numbers::pi;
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
