#include "response/curve_painter.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <optional>

namespace veskarin {

namespace {

// Segments are cut to this far outside the rectangle before they are drawn: everything that
// can show on any device is kept, and coordinates stay in a range the paint engine handles.
constexpr double kFarOutside = 1.0e6;

// Liang-Barsky: the part of a-b inside box, or nothing.
std::optional<QLineF> CutToBox(QPointF a, QPointF b, const QRectF& box) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                         box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1) return std::nullopt;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return std::nullopt;
            if (r < t1) t1 = r;
        }
    }
    return QLineF(a.x() + t0 * dx, a.y() + t0 * dy, a.x() + t1 * dx, a.y() + t1 * dy);
}

}  // namespace

void paintResponse(QPainter& painter, QRect rect, const std::vector<ResponsePoint>& points,
                   const ResponseAxes& axes, const ResponsePaintOptions& options) {
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (options.clear) painter.fillRect(rect, Qt::white);
    if (!options.notice.empty()) {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromUtf8(options.notice.data(),
                                           static_cast<qsizetype>(options.notice.size())));
    }
    if (points.empty()) {
        painter.restore();
        return;
    }

    // The comparisons as written leave a NaN amplitude out unless it comes first.
    double minAmp = points.front().amplitude;
    double maxAmp = minAmp;
    for (const ResponsePoint& p : points) {
        if (maxAmp < p.amplitude) maxAmp = p.amplitude;
        if (minAmp > p.amplitude) minAmp = p.amplitude;
    }
    const double range = maxAmp - minAmp;

    painter.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine));
    if (std::floor(range * 1e10) == 0.0) {
        const int ymid = bottom - (bottom - top) / 2;
        painter.drawLine(QPoint(left, ymid), QPoint(right - 4, ymid));
    } else {
        const double innerWidth = right - left - 4;
        const double innerHeight = bottom - top - 8;
        const double low = axes.lowHz;
        const double high = axes.highHz;
        auto place = [&](const ResponsePoint& p) {
            const double t =
                axes.logX ? (std::log10(p.frequency) - std::log10(low)) / std::log10(high / low)
                          : (p.frequency - low) / (high - low);
            const double u = axes.logY ? (std::log10(p.amplitude) - std::log10(minAmp)) /
                                             std::log10(maxAmp / minAmp)
                                       : (p.amplitude - minAmp) / range;
            return QPointF(std::trunc(left + 2 + innerWidth * t),
                           std::trunc((bottom - 4) - innerHeight * u));
        };
        const QRectF box =
            QRectF(rect).adjusted(-kFarOutside, -kFarOutside, kFarOutside, kFarOutside);
        auto placeable = [](QPointF q) { return std::isfinite(q.x()) && std::isfinite(q.y()); };
        QPointF from = place(points.front());
        for (std::size_t k = 1; k < points.size(); ++k) {
            const QPointF to = place(points[k]);
            if (placeable(from) && placeable(to)) {
                if (const auto line = CutToBox(from, to, box)) painter.drawLine(*line);
            }
            from = to;
        }
    }

    if (axes.logX) {
        // Lines at low * 10^i across the full width.  A decade count that is not finite
        // (low of zero, an infinite high) would never end the loop: no lines then.
        const double decades = std::log10(axes.highHz / axes.lowHz);
        if (std::isfinite(decades)) {
            QPen dashed(Qt::black, 1, Qt::CustomDashLine);
            dashed.setDashPattern({4.0 * options.dashScale, 2.0 * options.dashScale});
            painter.setPen(dashed);
            for (int i = 1; i < decades; ++i) {
                const int x = left + static_cast<int>(std::trunc((right - left) * i / decades));
                painter.drawLine(QPoint(x, bottom - 2), QPoint(x, top));
            }
        }
    }
    painter.restore();
}

}  // namespace veskarin
