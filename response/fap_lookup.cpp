#include "response/fap_lookup.h"

#include <cmath>

#include "formats/number_reading.h"

namespace veskarin {

namespace {

bool IsLookupSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The next token of text from position at, or an empty view at the end.
std::string_view NextToken(std::string_view text, std::size_t& at) {
    const std::size_t n = text.size();
    while (at < n && IsLookupSeparator(text[at])) ++at;
    const std::size_t start = at;
    while (at < n && !IsLookupSeparator(text[at])) ++at;
    return text.substr(start, at - start);
}

}  // namespace

std::optional<double> FapCalibrationAt(std::string_view text, double frequencyHz) {
    // Only the frequencies decide where the scan stops; the amplitudes are read (as atof
    // reads them, with the same values) only for the triplets that make the result.
    double previousFrequency = 0.0;
    std::string_view previousAmplitude;  // none yet: the amplitude 0
    std::size_t at = 0;
    for (;;) {
        std::string_view f = NextToken(text, at);
        if (f.empty()) return std::nullopt;
        std::string_view a = NextToken(text, at);
        if (a.empty()) return std::nullopt;
        NextToken(text, at);  // the phase, not used
        const double frequency = LenientAtof(f);
        if (frequency == frequencyHz) return 1e18 / LenientAtof(a);
        // no interpolation by frequency: the mean of the two amplitudes
        if (previousFrequency < frequencyHz && frequency > frequencyHz) {
            const double previous =
                previousAmplitude.empty() ? 0.0 : LenientAtof(previousAmplitude);
            return 1e18 / ((LenientAtof(a) + previous) * 0.5);
        }
        previousFrequency = frequency;
        previousAmplitude = a;
    }
}

double ConvertFapAmplitude(double amplitude, double frequencyHz, ResponseForm form,
                           MotionKind motion, bool convertMotion) {
    const bool counts = form == FORM_COUNTS_PER_NM;
    double value = counts ? amplitude * 1000 : 1e18 / amplitude;
    if (!convertMotion) return value;
    const double twoPi = 8.0 * std::atan(1.0);
    if (motion == MOTION_DISPLACEMENT)
        value = counts ? value * twoPi / frequencyHz : value * twoPi * frequencyHz;
    else if (motion == MOTION_ACCELERATION)
        value = counts ? value / (twoPi / frequencyHz) : value / (twoPi * frequencyHz);
    return value;
}

}  // namespace veskarin
