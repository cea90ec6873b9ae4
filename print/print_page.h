#pragma once
// The printed page of a response curve, drawn alike by the print preview and the printer:
// a framed plot area with the curve, the low and high frequency under it and a title line
// naming station, channel and time.  All sizes are device units of the page.

#include <QRect>

#include <string>
#include <vector>

#include "response/curve_painter.h"
#include "response/response_types.h"

class QPainter;

namespace veskarin {

// Dots per inch of the page's device units, those of a usual office printer: the fixed sizes
// of the page (a title 60 units high) stay readable in print and in the preview.
inline constexpr int kPageResolution = 600;

// What the page shows besides the points.
struct PageValues {
    ResponseAxes axes;    // low and high frequency, axis kinds
    std::string station;  // bytes, as the controls hold them
    std::string channel;
    std::string time;
    std::string notice;  // why the page has no curve (UTF-8); empty when it has one
};

// A curve's page as a value: the points and what the page shows besides them.
struct CurvePage {
    std::vector<ResponsePoint> points;
    PageValues values;
};

// The frame (the page shrunk by 199 at the left, top and right and by 99 at the bottom), the
// plot area inside it, the two frequencies ("%f") under the plot at x = 149 and at
// x = plot right - 100, the title at (200, 60) and the curve.  page is (0, 0, W, H), W and
// H the device's printable width and height.
void DrawPrintPage(QPainter& painter, QRect page, const std::vector<ResponsePoint>& points,
                   const PageValues& values);

}  // namespace veskarin
