#include "response/grids.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace veskarin {

namespace {

// floor(x * 1e10).  The floor is taken through a 64-bit integer below 2^52 (every double from
// there on is whole already): the same value as std::floor, without a library call per point.
double Resolved(double x) {
    const double v = x * 1e10;
    if (!(std::fabs(v) < 0x1p52)) return v;  // whole, infinite or NaN
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t > v ? t - 1.0 : t;
}

// The doubles span fewer than 700 decades; a search that runs longer has left them.
constexpr int kMaxDecadeSteps = 700;

std::optional<double> DecadeStart(double x, bool upward) {
    double d = 1.0;
    int steps = 0;
    if (upward) {
        while (Resolved(x) >= Resolved(10 * d)) {
            d *= 10;
            if (++steps > kMaxDecadeSteps || !std::isfinite(d)) return std::nullopt;
        }
    } else {
        while (Resolved(x) < Resolved(d)) {
            d *= 0.1;
            if (++steps > kMaxDecadeSteps || d == 0.0) return std::nullopt;
        }
    }
    return d;
}

}  // namespace

std::vector<double> MakeDecadeGrid(double low, double high, int pointsPerDecade) {
    std::vector<double> grid;
    if (!(low > 0.0) || !(high > 0.0) || !std::isfinite(low) || !std::isfinite(high) ||
        pointsPerDecade <= 0)
        return grid;
    const double lowResolved = Resolved(low);
    const double highResolved = Resolved(high);
    std::optional<double> lowStart = DecadeStart(low, lowResolved > Resolved(1.0));
    std::optional<double> highStart = DecadeStart(high, 1.0 < high);
    if (!lowStart || !highStart) return grid;
    const double decadesReal =
        std::floor(std::fabs(std::log10(*highStart) - std::log10(*lowStart)) + 1);
    const int decades = static_cast<int>(decadesReal);
    const double n = pointsPerDecade;
    const double rawPoints = decadesReal * n;
    grid.reserve(rawPoints < static_cast<double>(kMaxGridPoints)
                     ? static_cast<std::size_t>(rawPoints)
                     : kMaxGridPoints);
    double a = *lowStart;
    for (int decade = 0; decade < decades; ++decade, a *= 10) {
        const double span = 10 * a - a;
        auto point = [&](std::int64_t i) { return a + span * static_cast<double>(i) / n; };
        // The points of a decade rise with i, so the first one not below low is found by
        // bisection instead of stepping over up to pointsPerDecade points.
        std::int64_t first = 0;
        std::int64_t last = pointsPerDecade;
        while (first < last) {
            std::int64_t mid = first + (last - first) / 2;
            if (Resolved(point(mid)) < lowResolved)
                first = mid + 1;
            else
                last = mid;
        }
        for (std::int64_t i = first; i < pointsPerDecade; ++i) {
            const double g = point(i);
            if (Resolved(g) > highResolved) return grid;
            grid.push_back(g);
            if (grid.size() >= kMaxGridPoints) return grid;
        }
    }
    return grid;
}

std::vector<double> MakeLinearGrid(double low, double high, int points) {
    std::vector<double> grid;
    if (points <= 0 || !std::isfinite(low) || !std::isfinite(high)) return grid;
    const double highResolved = Resolved(high);
    if (highResolved < Resolved(low)) return grid;
    if (points == 1) {
        // the step is infinite or undefined and the next frequency ends the grid
        grid.push_back(low);
        return grid;
    }
    const double step = (high - low) / (points - 1);
    if (!(step > 0.0)) return grid;
    double f = low;
    do {
        grid.push_back(f);
        if (grid.size() >= kMaxGridPoints) break;
        f += step;
    } while (Resolved(f) <= highResolved);
    return grid;
}

}  // namespace veskarin
