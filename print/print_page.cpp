#include "print/print_page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "formats/c_format.h"
#include "formats/translate.h"
#include "platform/text.h"

namespace veskarin {

namespace {

// The text font: 60 device units from the top of the tallest letter cell to the bottom of
// the lowest, normal weight, upright, of the desktop's proportional face.
QFont PageFont(QPaintDevice* device) {
    QFont font;
    font.setStyleHint(QFont::SansSerif, QFont::PreferOutline);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setFixedPitch(false);
    font.setPixelSize(60);
    const double cell = QFontMetricsF(font, device).height();
    if (cell > 0) font.setPixelSize(std::max(1, qRound(60.0 * 60.0 / cell)));
    return font;
}

// Text whose top-left corner is at (x, y).
void TextAt(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(QPointF(x, y + painter.fontMetrics().ascent()), text);
}

}  // namespace

void DrawPrintPage(QPainter& painter, QRect page, const std::vector<ResponsePoint>& points,
                   const PageValues& values) {
    const int width = page.width();
    const int height = page.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The frame from (199, 199) to (W - 199, H - 99), its outline on the first and last
    // column and row of that rectangle.
    const QRect frame(QPoint(199, 199), QPoint(width - 199 - 1, height - 99 - 1));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(Qt::white);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);

    const QRect plot(QPoint(200, 200), QPoint(width - 200 - 1, height - 100 - 1));
    const int plotRight = plot.left() + plot.width();
    const int plotBottom = plot.top() + plot.height();

    const QFont previous = painter.font();
    painter.setFont(PageFont(painter.device()));
    painter.setPen(Qt::black);
    TextAt(painter, 149, plotBottom + 20, FromBytes(FormatNumber("%f", values.axes.lowHz)));
    TextAt(painter, plotRight - 100, plotBottom + 20,
           FromBytes(FormatNumber("%f", values.axes.highHz)));
    // "Станция: ... Канал: ... Время: ...", each code decoded on its own: codes may be
    // Windows-1251 bytes.
    const QString title = FromBytes(Tr("Станция: ")) + FromBytes(values.station) + "   " +
                          FromBytes(Tr("Канал: ")) + FromBytes(values.channel) + "   " +
                          FromBytes(Tr("Время: ")) + FromBytes(values.time);
    TextAt(painter, 200, 60, title);
    painter.setFont(previous);

    // Dashes that grow with the page, so that they still show as dashes on paper.
    ResponsePaintOptions options;
    options.clear = false;
    options.dashScale = std::max(1.0, width / 600.0);
    options.notice = values.notice;
    paintResponse(painter, plot, points, values.axes, options);
    painter.restore();
}

}  // namespace veskarin
