#include "response/curve.h"

#include <cstring>

#include "formats/c_format.h"
#include "formats/decimal_writer.h"
#include "formats/file_header.h"
#include "formats/number_reading.h"
#include "response/fap_lookup.h"
#include "response/grids.h"

namespace veskarin {

namespace {

// One listing line: frequency "%10.7lf", three blanks, the amplitude, "   0.0" and CR LF,
// put together in one buffer and appended at once.
void AppendLine(std::string& listing, double frequency, const NumberFormat& amplitudeFormat,
                double amplitude) {
    char line[2 * kNumberFieldCapacity + 16];
    std::size_t n = WriteNumber(line, Format10_7lf(), frequency);
    const std::size_t a = n ? WriteNumber(line + n + 3, amplitudeFormat, amplitude) : 0;
    if (n == 0 || a == 0) {
        AppendNumber(listing, Format10_7lf(), frequency);
        listing += "   ";
        AppendNumber(listing, amplitudeFormat, amplitude);
        listing += "   0.0\r\n";
        return;
    }
    std::memcpy(line + n, "   ", 3);
    n += 3 + a;
    std::memcpy(line + n, "   0.0\r\n", 8);
    listing.append(line, n + 8);
}

void ComputeSac(const CurveRequest& request, std::string_view text, CurveResult& result) {
    ReadSacText(text, result.poleZero);  // the window computes with whatever was read
    const MotionSet motion = SetForMotion(result.poleZero, request.motion);
    const double low = LenientAtof(request.lowText);
    const double high = LenientAtof(request.highText);
    const int points = LenientAtoi(request.pointsText);
    const std::vector<double> grid =
        request.logX ? MakeDecadeGrid(low, high, points) : MakeLinearGrid(low, high, points);
    std::vector<double> amplitudes(grid.size());
    ResponseAmplitudes(motion.set, grid, motion.zeroCount, request.form, amplitudes);
    const NumberFormat& amplitudeFormat = request.logX ? Format10_7le() : Format10_7lg();
    result.points.reserve(grid.size());
    result.listing.reserve(grid.size() * 40);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        result.points.push_back({grid[i], amplitudes[i]});
        AppendLine(result.listing, grid[i], amplitudeFormat, amplitudes[i]);
    }
}

void ComputeFap(const CurveRequest& request, std::string_view text, CurveResult& result) {
    auto isSeparator = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    auto next = [&](std::size_t& at) {
        while (at < text.size() && isSeparator(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !isSeparator(text[at])) ++at;
        return text.substr(start, at - start);
    };
    std::size_t at = 0;
    for (;;) {
        std::string_view f = next(at);
        if (f.empty()) break;
        std::string_view a = next(at);
        if (a.empty()) break;  // a final frequency without an amplitude gives nothing
        next(at);              // the phase, not used
        const double frequency = LenientAtof(f);
        const double value = ConvertFapAmplitude(LenientAtof(a), frequency, request.form,
                                                 request.motion, request.fapMotionConvert);
        result.points.push_back({frequency, value});
        AppendLine(result.listing, frequency, Format10_7lg(), value);
    }
    if (!result.points.empty()) {
        GridEditValues edits;
        AppendNumber(edits.low, FormatLf(), result.points.front().frequency);
        AppendNumber(edits.high, FormatLf(), result.points.back().frequency);
        AppendNumber(edits.points, FormatD(), static_cast<int>(result.points.size()));
        result.gridEdits = std::move(edits);
    }
}

}  // namespace

bool CurveUsesSac(bool mainViewIsFap, bool fromFile, std::string_view fileLabel) {
    if (!fromFile) return !mainViewIsFap;
    return fileLabel.starts_with(kSacFileLabelPrefix);
}

CurveResult ComputeCurve(const CurveRequest& request) {
    CurveResult result;
    result.sacRoute = CurveUsesSac(request.mainViewIsFap, request.fromFile, request.fileLabel);
    const std::string_view text = request.fromFile ? request.fileText : request.storedText;
    if (result.sacRoute)
        ComputeSac(request, text, result);
    else
        ComputeFap(request, text, result);
    return result;
}

}  // namespace veskarin
