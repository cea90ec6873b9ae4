#include "response/curve.h"

#include <cstring>

#include "formats/c_format.h"
#include "formats/decimal_writer.h"
#include "formats/number_reading.h"
#include "model/fap_serial.h"
#include "model/sac_serial.h"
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

void ComputeSac(const CurveRequest& request, const PoleZeroResponse& response,
                CurveResult& result) {
    result.poleZero = response;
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

void ComputeFap(const CurveRequest& request, const FapTable& table, CurveResult& result) {
    result.points.reserve(table.triplets.size());
    for (const FapTriplet& t : table.triplets) {
        const double value = ConvertFapAmplitude(t.amplitude, t.frequency, request.form,
                                                 request.motion, request.fapMotionConvert);
        result.points.push_back({t.frequency, value});
        AppendLine(result.listing, t.frequency, Format10_7lg(), value);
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

Response ReadCurveResponse(std::string_view text, bool poleZero) {
    if (!poleZero) return ReadFapText(text);
    PoleZeroResponse response;
    ReadSacText(text, response);  // the curve is computed with whatever was read
    return response;
}

CurveResult ComputeCurve(const Response& response, const CurveRequest& request) {
    CurveResult result;
    if (const auto* poleZero = std::get_if<PoleZeroResponse>(&response)) {
        result.sacRoute = true;
        ComputeSac(request, *poleZero, result);
    } else {
        ComputeFap(request, std::get<FapTable>(response), result);
    }
    return result;
}

}  // namespace veskarin
