/*
 * Turns the response text of the panel into a calibration number and its printed form. UpdateCalib
 * picks the pole-zero or the table route by the file family. Both routes return the default result
 * for empty text and a rejection for text they do not accept, and both hand a computed number to
 * Value, where the result gets its text.
 */
#include "response/calib_value.h"

#include <cmath>

#include "formats/c_format.h"
#include "formats/fap_text.h"
#include "formats/file_header.h"
#include "formats/number_reading.h"
#include "response/fap_lookup.h"

namespace veskarin {

namespace {

CalibResult Value(double v) {
    CalibResult r;
    r.outcome = CALIB_VALUE;
    r.value = v;
    AppendNumber(r.text, FormatLg(), v);
    return r;
}

}  // namespace

CalibResult RecalcCalibFromSac(std::string_view panelText, std::string_view freqText,
                               std::string_view calibUnits, std::string_view freqUnits,
                               PoleZeroSet* poleZero) {
    if (panelText.empty()) return {};
    const double freq = LenientAtof(freqText);
    PoleZeroSet local;
    // With a caller's set the text is read straight into it, so the caller then holds the set
    // evaluated below; for empty panel text it stays untouched.
    PoleZeroSet& set = poleZero ? *poleZero : local;
    if (!ReadSacText(panelText, set)) return {CALIB_REJECTED, 0.0, {}};
    const MotionSet motion = SetForMotion(set, ZerosRemovedForCalibUnits(calibUnits));
    // an angular frequency: evaluated at F / 2 pi hertz, that is at s = jF
    const double hz = freqUnits == "rad/sec" ? freq / (8.0 * std::atan(1.0)) : freq;
    // The set and the zero count must come from the same SetForMotion result. In rad/sec, 8
    // atan(1) is 2 pi, so a FREQ of 6.2832 is evaluated at about 1 hertz.
    return Value(ResponseAmplitude(motion.set, hz, motion.zeroCount, FORM_NM_PER_COUNT));
}

CalibResult RecalcCalibFromFap(std::string_view panelText, std::string_view freqText) {
    const double freq = LenientAtof(freqText);
    if (panelText.empty()) return {};
    if (!IsAcceptedAsFapText(panelText)) return {CALIB_REJECTED, 0.0, {}};
    std::optional<double> v = FapCalibrationAt(panelText, freq);
    if (!v) return {CALIB_NO_VALUE, 0.0, {}};
    return Value(*v);
}

CalibResult UpdateCalib(FileFormat fileFormat, std::string_view panelText, std::string_view freqText,
                        std::string_view calibUnits, std::string_view freqUnits,
                        PoleZeroSet* poleZero) {
    if (fileFormat != FileFormat::Sac) return RecalcCalibFromFap(panelText, freqText);
    return RecalcCalibFromSac(panelText, freqText, calibUnits, freqUnits, poleZero);
}

bool FreqTextStartsRecalc(std::string_view freqText) {
    // The empty test must come first, since freqText[0] needs a character. ".5" stops at the
    // second test, while "0.5" goes on to be read as a number.
    return !freqText.empty() && freqText[0] != '.' && LenientAtof(freqText) != 0.0;
}

}  // namespace veskarin
