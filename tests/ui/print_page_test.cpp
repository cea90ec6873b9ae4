// The printed page of a response curve: its frame, plot area, texts and curve in device units.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "print/print_page.h"
#include "tests/ui/print_recording_device.h"
#include "tests/ui/ui_test_support.h"

namespace veskarin {
namespace {

const QColor kRed(255, 0, 0);

PageValues Values(ResponseAxes axes) {
    PageValues v;
    v.axes = axes;
    v.station = "ARU";
    v.channel = "BHZ";
    v.time = "2010.01.05 00:00:00";
    return v;
}

// A page of 6600 by 5100 device units, white as paper.
QImage DrawPage(const std::vector<ResponsePoint>& points, const PageValues& values) {
    test::App();
    QImage image(6600, 5100, QImage::Format_RGB16);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPrintPage(painter, image.rect(), points, values);
    return image;
}

bool Near(const QImage& image, int x, int y, QColor colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && image.pixelColor(x + dx, y + dy) == colour)
                return true;
    return false;
}

bool Dark(const QImage& image, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

TEST(PrintPage, FrameAndCurveOnA6600By5100Page) {
    // The lowest amplitude at the low frequency, the highest at the high one, linear axes.
    const QImage page =
        DrawPage({{0.001, 2.0}, {10.0, 5.0}, {20.0, 9.0}}, Values({0.001, 20, false, false}));
    // The frame (199, 199)-(6401, 5001): its outline on columns 199 and 6400, rows 199 and 5000.
    for (int x : {199, 3000, 6400}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(page.pixelColor(x, 199), QColor(Qt::black));
        EXPECT_EQ(page.pixelColor(x, 5000), QColor(Qt::black));
    }
    for (int y : {199, 2500, 5000}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(page.pixelColor(199, y), QColor(Qt::black));
        EXPECT_EQ(page.pixelColor(6400, y), QColor(Qt::black));
    }
    for (QPoint outside :
         {QPoint(198, 2500), QPoint(6401, 2500), QPoint(3000, 198), QPoint(3000, 5001),
          QPoint(200, 2500), QPoint(6399, 2500), QPoint(3000, 4999)}) {
        SCOPED_TRACE(outside.x() * 10000 + outside.y());
        EXPECT_EQ(page.pixelColor(outside), QColor(Qt::white));
    }
    EXPECT_TRUE(Near(page, 202, 4996, kRed));
    EXPECT_TRUE(Near(page, 6398, 204, kRed));
    EXPECT_FALSE(Near(page, 202, 204, kRed));
    // The texts: the two frequencies under the plot, the title above the frame.
    EXPECT_TRUE(Dark(page, QRect(149, 5020, 200, 60)));
    EXPECT_TRUE(Dark(page, QRect(6300, 5020, 200, 60)));
    EXPECT_TRUE(Dark(page, QRect(200, 60, 600, 60)));
    EXPECT_FALSE(Dark(page, QRect(0, 0, 6600, 55)));
    EXPECT_FALSE(Dark(page, QRect(0, 5090, 6600, 10)));
}

TEST(PrintPage, TextsAndTheirPlaces) {
    test::App();
    test::RecordingDevice device(6600, 5100);
    {
        QPainter painter(&device);
        DrawPrintPage(painter, QRect(0, 0, 6600, 5100), {}, Values({0.001, 20, true, true}));
    }
    const auto& texts = device.engine.texts;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("0.001000"));
    EXPECT_EQ(texts[1].text, QStringLiteral("20.000000"));
    EXPECT_EQ(texts[2].text,
              QStringLiteral("Станция: ARU   Канал: BHZ   Время: 2010.01.05 00:00:00"));
    const int ascent = QFontMetrics(texts[0].font, &device).ascent();
    EXPECT_EQ(texts[0].baseline, QPointF(149, 5000 + 20 + ascent));
    EXPECT_EQ(texts[1].baseline, QPointF(6400 - 100, 5000 + 20 + ascent));
    EXPECT_EQ(texts[2].baseline, QPointF(200, 60 + ascent));
    // A cell 60 units high, normal weight, upright.
    EXPECT_NEAR(QFontMetricsF(texts[0].font, &device).height(), 60.0, 3.0);
    EXPECT_EQ(texts[0].font.weight(), QFont::Normal);
    EXPECT_FALSE(texts[0].font.italic());
    // Without points: no curve and no decade lines.
    EXPECT_EQ(device.engine.LinesIn(kRed), 0);
    EXPECT_EQ(device.engine.LinesIn(Qt::black), 0);
}

TEST(PrintPage, CodesInWindows1251AreShownAsTheyRead) {
    test::App();
    test::RecordingDevice device(6600, 5100);
    PageValues values = Values({1, 2, false, false});
    values.station = "\xc0\xd0\xd3";  // "АРУ" in Windows-1251
    {
        QPainter painter(&device);
        DrawPrintPage(painter, QRect(0, 0, 6600, 5100), {}, values);
    }
    ASSERT_EQ(device.engine.texts.size(), 3u);
    EXPECT_EQ(device.engine.texts[2].text,
              QStringLiteral("Станция: АРУ   Канал: BHZ   Время: 2010.01.05 00:00:00"));
}

TEST(PrintPage, DecadeLinesSpanThePlotArea) {
    test::App();
    test::RecordingDevice device(6600, 5100);
    {
        QPainter painter(&device);
        DrawPrintPage(painter, QRect(0, 0, 6600, 5100), {{0.001, 1.0}, {19.9, 3.0}},
                      Values({0.001, 20, true, true}));
    }
    std::vector<QLineF> dashed;
    for (const auto& l : device.engine.lines) {
        if (l.pen.color() == QColor(Qt::black) && l.pen.style() != Qt::SolidLine)
            dashed.push_back(l.line);
    }
    ASSERT_EQ(dashed.size(), 4u);
    const double decades = std::log10(20 / 0.001);
    for (int i = 1; i <= 4; ++i) {
        const int x = 200 + static_cast<int>(6200 * i / decades);
        EXPECT_EQ(dashed[i - 1], QLineF(x, 5000 - 2, x, 200));
    }
    EXPECT_EQ(device.engine.LinesIn(kRed), 1);
}

}  // namespace
}  // namespace veskarin
