#pragma once
// The values a computed response is described by: the motion quantity, the unit form and
// the points of a curve.

#include <string_view>

namespace veskarin {

// The motion quantity; each kind leaves out a number of zeros of the evaluation.
enum MotionKind {
    MOTION_DISPLACEMENT,  // no zero left out
    MOTION_VELOCITY,      // one zero left out
    MOTION_ACCELERATION,  // two zeros left out
};

// Counts per physical unit, or physical unit per count.
enum ResponseForm {
    FORM_COUNTS_PER_NM,
    FORM_NM_PER_COUNT,
};

// One point of a curve: frequency in hertz and the amplitude in the chosen form.
struct ResponsePoint {
    double frequency = 0.0;
    double amplitude = 0.0;
};

// The number of zeros the kind leaves out of the evaluation: 0, 1 or 2.
int ZerosRemoved(MotionKind kind);

// "counts/nm", "counts*sec/nm", "counts*sec**2/nm"; or "nm/counts", "nm/counts*sec",
// "nm/counts*sec**2".
std::string_view UnitLabel(MotionKind kind, ResponseForm form);

// The zeros removed for the text of the main window's CALIB_UNITS box: "nm/counts*sec" one,
// "nm/counts*sec**2" two, any other text none.
int ZerosRemovedForCalibUnits(std::string_view calibUnits);

}  // namespace veskarin
