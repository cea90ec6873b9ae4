#pragma once
// The drawing of a response curve: a bare plot with the curve as a red polyline and, on a
// logarithmic frequency axis, dashed lines one decade apart.  The amplitude-frequency window,
// its print preview and the printer all draw through paintResponse.

#include <QRect>

#include <string>
#include <vector>

#include "response/response_types.h"

class QPainter;

namespace veskarin {

// The frequency range and axis kinds of a plot.
struct ResponseAxes {
    double lowHz = 0.0;   // frequency at the left inner edge
    double highHz = 0.0;  // frequency at the right inner edge
    bool logX = true;     // logarithmic frequency axis
    bool logY = true;     // logarithmic amplitude axis
};

struct ResponsePaintOptions {
    bool clear = true;       // fill the rectangle white first
    double dashScale = 1.0;  // length of the decade lines' dashes, in multiples of the pen's
    // UTF-8; when set, written in black in the middle of the rectangle: why there is no curve.
    std::string notice;
};

// Draws points into rect.  The rectangle's edges are counted as left, top, left + width and
// top + height (the right and bottom edges lie one past the last pixel).  A point maps to
// x = left + 2 + (width - 4) * t and y = (bottom - 4) - (height - 8) * u, both truncated
// toward zero, with t from the axes' frequency range (not from the points) and u from the
// points' least and greatest amplitude.  Amplitudes that agree to 1e-10 draw one line across
// the middle.  Nothing is clipped to the rectangle; a segment with an end that an axis
// cannot place (a logarithm of zero or less, a range of zero width) is left out.
void paintResponse(QPainter& painter, QRect rect, const std::vector<ResponsePoint>& points,
                   const ResponseAxes& axes, const ResponsePaintOptions& options = {});

}  // namespace veskarin
