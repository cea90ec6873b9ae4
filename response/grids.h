#pragma once
// The frequency grids of the amplitude-frequency window.  All comparisons with low and high
// are made on floor(x * 1e10), that is, at a resolution of 1e-10.

#include <cstddef>
#include <vector>

namespace veskarin {

// The most points a grid holds: more than the window can draw usefully, few enough to
// compute and list on a repaint.
inline constexpr std::size_t kMaxGridPoints = 1000000;

// pointsPerDecade evenly spaced points in each decade (not logarithmically), decades starting
// at the decade start of low and multiplied by 10, kept from low to high.  No points when low
// or high is not a finite number above 0, when pointsPerDecade <= 0, or when a decade start
// cannot be found within the range of doubles.
std::vector<double> MakeDecadeGrid(double low, double high, int pointsPerDecade);

// low, low + step, ... while not above high, with step = (high - low) / (points - 1) added up.
// No points when high is below low, when points <= 0, when the step is not above 0 with two
// or more points, or when low or high is not finite; one point (low) when points is 1.
std::vector<double> MakeLinearGrid(double low, double high, int points);

}  // namespace veskarin
