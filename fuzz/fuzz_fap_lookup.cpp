// Any bytes as a FAP table, looked up at a frequency taken from the input, and each amplitude
// converted for display.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "response/fap_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veskarin;
    double f = 1.0;
    if (size >= 8) {
        std::memcpy(&f, data, sizeof f);
        data += 8;
        size -= 8;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (double at : {f, 1.0, 0.0, -1.0, 1e300, std::nan("")}) {
        std::optional<double> v = FapCalibrationAt(text, at);
        (void)v;
    }
    for (MotionKind m : {MOTION_DISPLACEMENT, MOTION_VELOCITY, MOTION_ACCELERATION})
        for (ResponseForm form : {FORM_COUNTS_PER_NM, FORM_NM_PER_COUNT})
            (void)ConvertFapAmplitude(f, f, form, m, true);
    return 0;
}
