#include "response/response_types.h"

namespace veskarin {

int ZerosRemoved(MotionKind kind) {
    switch (kind) {
    case MOTION_DISPLACEMENT: return 0;
    case MOTION_VELOCITY: return 1;
    case MOTION_ACCELERATION: return 2;
    }
    return 0;
}

std::string_view UnitLabel(MotionKind kind, ResponseForm form) {
    const bool counts = form == FORM_COUNTS_PER_NM;
    switch (kind) {
    case MOTION_DISPLACEMENT: return counts ? "counts/nm" : "nm/counts";
    case MOTION_VELOCITY: return counts ? "counts*sec/nm" : "nm/counts*sec";
    case MOTION_ACCELERATION: return counts ? "counts*sec**2/nm" : "nm/counts*sec**2";
    }
    return {};
}

int ZerosRemovedForCalibUnits(std::string_view calibUnits) {
    if (calibUnits == "nm/counts*sec") return 1;
    if (calibUnits == "nm/counts*sec**2") return 2;
    return 0;
}

}  // namespace veskarin
