#pragma once
// The curve of the amplitude-frequency window: the points and the listing of one response,
// and the grid edits' new values after a table's computation.  The response decides the
// route: a pole-zero response is evaluated on the grid of the edits, a table gives its own
// frequencies.  The window reads its controls into a CurveRequest, hands the response it was
// given with it to ComputeCurve and writes the result back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/response.h"
#include "response/pole_zero.h"
#include "response/response_types.h"

namespace veskarin {

// The window's settings of one computation.
struct CurveRequest {
    std::string_view lowText = "0.001";   // edit НЧ, hertz
    std::string_view highText = "20";     // edit ВЧ, hertz
    std::string_view pointsText = "300";  // points per decade, or number of points
    bool logX = true;                     // decade grid (else linear)
    MotionKind motion = MOTION_VELOCITY;
    ResponseForm form = FORM_COUNTS_PER_NM;
    bool fapMotionConvert = false;  // the window's convert-motion flag
};

// What the grid edits show after a table's computation that made at least one point: the
// first and last frequency ("%lf") and the number of points ("%d"); the window disables them.
struct GridEditValues {
    std::string low;
    std::string high;
    std::string points;
};

struct CurveResult {
    bool sacRoute = false;  // computed from a pole-zero response
    std::vector<ResponsePoint> points;
    std::string listing;   // one line per point, each ending in CR LF
    PoleZeroSet poleZero;  // the response of the pole-zero route
    std::optional<GridEditValues> gridEdits;
};

// The response a text of one family holds, read as the curve takes it: SAC pole-zero text
// by ReadSacText (whatever it finds, even without "ZEROS"), FAP text by ReadFapText.
Response ReadCurveResponse(std::string_view text, bool poleZero);

// The curve as the window computes it.  A pole-zero response: the grid from the edits (decade
// or linear), amplitudes of the motion kind's zeros in the form, each line "%10.7lf", three
// blanks, "%10.7le" (decade grid) or "%10.7lg" (linear grid), "   0.0".  A table: each
// triplet's amplitude through ConvertFapAmplitude (the phase is not used), each line
// "%10.7lf", three blanks, "%10.7lg", "   0.0".
CurveResult ComputeCurve(const Response& response, const CurveRequest& request);

}  // namespace veskarin
