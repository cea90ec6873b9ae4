#pragma once
// The curve of the amplitude-frequency window: which text and family it is computed from,
// the points and the listing, and the grid edits' new values after a FAP computation.  The
// window reads its controls and the main window's into a CurveRequest, calls ComputeCurve and
// writes the result back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "response/pole_zero.h"
#include "response/response_types.h"

namespace veskarin {

struct CurveRequest {
    bool mainViewIsFap = false;   // the main window shows its stored row as FAP
    bool fromFile = false;        // "Из файла" is selected (else "Из базы")
    std::string_view storedText;  // the main window's stored text (left panel)
    std::string_view fileText;    // the main window's loaded text (right panel)
    std::string_view fileLabel;  // the right panel's title, "Файл(SAC): ..." or "Файл(FAP): ..."
    std::string_view lowText = "0.001";   // edit НЧ, hertz
    std::string_view highText = "20";     // edit ВЧ, hertz
    std::string_view pointsText = "300";  // points per decade, or number of points
    bool logX = true;                     // decade grid (else linear)
    MotionKind motion = MOTION_VELOCITY;
    ResponseForm form = FORM_COUNTS_PER_NM;
    bool fapMotionConvert = false;  // the window's convert-motion flag
};

// What the grid edits show after a FAP computation that made at least one point: the first
// and last frequency ("%lf") and the number of points ("%d"); the window disables them.
struct GridEditValues {
    std::string low;
    std::string high;
    std::string points;
};

struct CurveResult {
    bool sacRoute = false;
    std::vector<ResponsePoint> points;
    std::string listing;   // one line per point, each ending in CR LF
    PoleZeroSet poleZero;  // the set read on the SAC route
    std::optional<GridEditValues> gridEdits;
};

// Whether the curve is computed from pole-zero text: the stored row shown as SAC with
// "Из базы", or "Из файла" with SAC text loaded (the title begins with "Файл(SAC): ").
bool CurveUsesSac(bool mainViewIsFap, bool fromFile, std::string_view fileLabel);

// The curve as the window computes it.  Pole-zero text: the grid from the edits (decade or
// linear), amplitudes of the motion kind's zeros in the form, each line "%10.7lf", three
// blanks, "%10.7le" (decade grid) or "%10.7lg" (linear grid), "   0.0".  FAP text: each
// triplet through ConvertFapAmplitude, each line "%10.7lf", three blanks, "%10.7lg", "   0.0".
CurveResult ComputeCurve(const CurveRequest& request);

}  // namespace veskarin
