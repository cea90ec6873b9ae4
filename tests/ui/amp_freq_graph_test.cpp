// The graph of a response curve, drawn into images of known size and read back pixel by pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <vector>

#include "response/curve_painter.h"
#include "tests/ui/print_recording_device.h"
#include "tests/ui/ui_test_support.h"

namespace veskarin {
namespace {

const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);

// The graph rectangle of the tests: edges left 20, top 30, right 320, bottom 230.
const QRect kRect(20, 30, 300, 200);
constexpr int kLeft = 20, kTop = 30, kRight = 320, kBottom = 230;

// A grey image with the graph drawn into kRect.
QImage Draw(const std::vector<ResponsePoint>& points, ResponseAxes axes) {
    test::App();
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter painter(&image);
    paintResponse(painter, kRect, points, axes);
    return image;
}

bool Is(const QImage& image, int x, int y, QColor colour) {
    return image.valid(x, y) && image.pixelColor(x, y) == colour;
}

// Whether a pixel of the colour lies within one pixel of (x, y): a pen of width 2 covers
// one of the two rows or columns beside a line's mathematical position.
bool Near(const QImage& image, int x, int y, QColor colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Is(image, x + dx, y + dy, colour)) return true;
    return false;
}

int Count(const QImage& image, QColor colour, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += Is(image, x, y, colour);
    return n;
}

// The columns of the graph that hold black pixels: where decade lines run.
std::vector<int> BlackColumns(const QImage& image) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (Count(image, Qt::black, QRect(x, 0, 1, image.height())) > 0) columns.push_back(x);
    }
    return columns;
}

const ResponseAxes kLinear{1.0, 5.0, false, false};

TEST(ResponseGraph, NoPointsLeavesTheRectangleWhiteAndTouchesNothingOutside) {
    const QImage image = Draw({}, ResponseAxes{0.001, 20, true, true});
    EXPECT_EQ(Count(image, Qt::white, kRect), kRect.width() * kRect.height());
    EXPECT_EQ(Count(image, kGrey, image.rect()), 400 * 300 - kRect.width() * kRect.height());
}

TEST(ResponseGraph, FlatCurveIsOneLineAcrossTheMiddle) {
    const int ymid = kBottom - (kBottom - kTop) / 2;
    // clang-format off
    const std::vector<std::vector<ResponsePoint>> cases = {
        {{2.0, 7.0}},                                    // one point
        {{1.0, 7.0}, {3.0, 7.0 + 5e-11}, {5.0, 7.0}},    // agreeing within 1e-10
    };
    // clang-format on
    for (const auto& points : cases) {
        SCOPED_TRACE(points.size());
        const QImage image = Draw(points, kLinear);
        EXPECT_TRUE(Near(image, kLeft, ymid, kRed));
        EXPECT_TRUE(Near(image, kRight - 4, ymid, kRed));
        EXPECT_FALSE(Near(image, kRight - 1, ymid, kRed));
        EXPECT_FALSE(Near(image, kLeft + 150, ymid - 3, kRed));
        // Nothing red off that line.
        EXPECT_EQ(Count(image, kRed, QRect(kLeft, kTop, kRect.width(), ymid - 2 - kTop)), 0);
        EXPECT_EQ(Count(image, kRed, QRect(kLeft, ymid + 2, kRect.width(), kBottom - ymid - 2)), 0);
    }
}

TEST(ResponseGraph, TwoPointsRunFromLowLeftToHighRightInsideTheMargins) {
    const QImage image = Draw({{1.0, 3.0}, {5.0, 9.0}}, kLinear);
    EXPECT_TRUE(Near(image, kLeft + 2, kBottom - 4, kRed));
    EXPECT_TRUE(Near(image, kRight - 2, kTop + 4, kRed));
    EXPECT_TRUE(Near(image, (kLeft + kRight) / 2, (kTop + kBottom) / 2, kRed));
    // Not beyond the ends, and not in the other corners.
    EXPECT_FALSE(Near(image, kLeft + 2, kTop + 4, kRed));
    EXPECT_FALSE(Near(image, kRight - 2, kBottom - 4, kRed));
    EXPECT_EQ(Count(image, kRed, QRect(0, 0, kLeft, 300)), 0);
    EXPECT_EQ(Count(image, kRed, QRect(kRight, 0, 80, 300)), 0);
    EXPECT_TRUE(BlackColumns(image).empty());
}

TEST(ResponseGraph, DecadeLinesAtLowTimesPowersOfTenOnALogarithmicFrequencyAxis) {
    const std::vector<ResponsePoint> curve = {{0.001, 1.0}, {1.0, 100.0}, {19.9, 10.0}};
    const double decades = std::log10(20 / 0.001);
    std::vector<int> expected;
    for (int i = 1; i < decades; ++i) {
        expected.push_back(kLeft + static_cast<int>((kRight - kLeft) * i / decades));
    }
    ASSERT_EQ(expected.size(), 4u);
    const QImage image = Draw(curve, ResponseAxes{0.001, 20, true, true});
    EXPECT_EQ(BlackColumns(image), expected);
    for (int x : expected) {
        // Dashed: black and white alternate down the line, from bottom - 2 up to the top.
        const int black = Count(image, Qt::black, QRect(x, kTop, 1, kBottom - 2 - kTop + 1));
        EXPECT_GT(black, 50);
        EXPECT_LT(black, kBottom - kTop - 20);
        EXPECT_FALSE(Is(image, x, kBottom - 1, Qt::black));
    }

    // None when high / low is not above 10, none on a linear frequency axis.
    EXPECT_TRUE(BlackColumns(Draw(curve, ResponseAxes{2, 20, true, true})).empty());
    EXPECT_TRUE(BlackColumns(Draw(curve, ResponseAxes{0.001, 20, false, true})).empty());
    // None without points.
    EXPECT_TRUE(BlackColumns(Draw({}, ResponseAxes{0.001, 20, true, true})).empty());
}

TEST(ResponseGraph, PointsOutsideTheFrequencyRangeAreDrawnOutsideTheRectangle) {
    // 7 Hz on a 1-5 Hz axis lies half the inner width beyond the right edge.
    const QImage image = Draw({{1.0, 1.0}, {7.0, 2.0}}, kLinear);
    EXPECT_GT(Count(image, kRed, QRect(kRight, 0, 80, 300)), 20);
}

TEST(ResponseGraph, UnplaceableValuesLeaveOutTheirSegmentsAndNothingElse) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<ResponsePoint> points;
        ResponseAxes axes;
        bool someRed;
    };
    // clang-format off
    const std::vector<Case> cases = {
        // a frequency of zero on a logarithmic axis: the first segment goes, the second stays
        {"zero frequency", {{0.0, 1.0}, {1.0, 2.0}, {10.0, 3.0}}, {0.5, 5, true, false}, true},
        // an amplitude of zero makes the logarithmic amplitude scale undefined
        {"zero amplitude", {{1.0, 0.0}, {2.0, 1.0}, {3.0, 2.0}}, {1, 5, false, true}, false},
        {"negative amplitude", {{1.0, -1.0}, {2.0, 1.0}}, {1, 5, false, true}, false},
        // low of zero: no frequency is placeable and no decade line can be counted
        {"low of zero", {{1.0, 1.0}, {2.0, 2.0}}, {0.0, 20, true, false}, false},
        {"negative low", {{1.0, 1.0}, {2.0, 2.0}}, {-1.0, 20, true, false}, false},
        // an infinite high puts every frequency at the left inner edge, and counts no decades
        {"infinite high", {{1.0, 1.0}, {2.0, 2.0}}, {1.0, inf, true, false}, true},
        {"zero-width range", {{1.0, 1.0}, {2.0, 2.0}}, {3.0, 3.0, false, false}, false},
        {"infinite amplitude", {{1.0, 1.0}, {2.0, inf}, {3.0, 2.0}}, {1, 5, false, false}, false},
        {"not a number", {{1.0, 1.0}, {2.0, nan}, {3.0, 2.0}, {4.0, 3.0}}, {1, 5, false, false}, true},
        // coordinates far beyond any device are cut, not wrapped around
        {"huge frequency", {{1.0, 1.0}, {1e300, 2.0}}, {1, 5, false, false}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Draw(c.points, c.axes);
        EXPECT_EQ(Count(image, kRed, image.rect()) > 0, c.someRed);
        EXPECT_TRUE(BlackColumns(image).empty());
    }
    // The huge frequency's segment leaves the rectangle at the right, nearly level.
    const QImage huge = Draw({{1.0, 1.0}, {1e300, 2.0}}, kLinear);
    EXPECT_TRUE(Near(huge, kLeft + 2, kBottom - 4, kRed));
    EXPECT_TRUE(Near(huge, kRight + 10, kBottom - 4, kRed));
    EXPECT_FALSE(Near(huge, kLeft + 20, kTop + 20, kRed));
}

TEST(ResponseGraph, DrawsOneSegmentPerNeighbouringPairInArrayOrder) {
    test::App();
    std::vector<ResponsePoint> points;
    for (int i = 0; i < 50; ++i) points.push_back({1.0 + i * 0.08, 1.0 + (i % 7)});
    test::RecordingDevice device(400, 300);
    {
        QPainter painter(&device);
        paintResponse(painter, kRect, points, kLinear);
    }
    ASSERT_EQ(device.engine.LinesIn(kRed), 49);
    EXPECT_EQ(device.engine.lines.front().line.p1(), QPointF(kLeft + 2, kBottom - 4));
    EXPECT_EQ(device.engine.lines.front().pen.width(), 2);
}

}  // namespace
}  // namespace veskarin
