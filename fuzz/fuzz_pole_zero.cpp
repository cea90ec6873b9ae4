// Any bytes as pole-zero text: the reading, and the evaluation one point at a time against
// the evaluation of several points at once, which must agree bit for bit on every compiled
// copy of it that this processor runs.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "response/pole_zero.h"
#include "response/vector_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veskarin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PoleZeroSet set;
    const bool found = ReadSacText(text, set);
    if (!found && (!set.zeros.empty() || !set.poles.empty())) __builtin_trap();
    if (set.declaredZeroCount > 0 &&
        set.zeros.size() != static_cast<std::size_t>(set.declaredZeroCount))
        __builtin_trap();
    if (set.declaredPoleCount > 0 &&
        set.poles.size() != static_cast<std::size_t>(set.declaredPoleCount))
        __builtin_trap();
    if (set.zeros.size() + set.poles.size() > 4000) return 0;  // evaluation cost only
    std::vector<double> frequencies = {0.001, 0.5,   1.0,      3.7, 20.0,  0.0,
                                       -2.0,  1e300, INFINITY, NAN, 1e-300};
    if (size >= 8) {
        double f;
        std::memcpy(&f, data, sizeof f);
        frequencies.push_back(f);
    }
    for (VectorPath path : kAllVectorPaths) {
        if (!UseVectorPath(path)) continue;
        for (int zeroCount :
             {set.declaredZeroCount, set.declaredZeroCount - 1, set.declaredZeroCount - 2}) {
            for (ResponseForm form : {FORM_COUNTS_PER_NM, FORM_NM_PER_COUNT}) {
                std::vector<double> block(frequencies.size());
                ResponseAmplitudes(set, frequencies, zeroCount, form, block);
                for (std::size_t i = 0; i < frequencies.size(); ++i) {
                    const double one = ResponseAmplitude(set, frequencies[i], zeroCount, form);
                    if (std::isnan(one) ? !std::isnan(block[i])
                                        : std::memcmp(&one, &block[i], sizeof one) != 0)
                        __builtin_trap();
                }
            }
        }
    }
    return 0;
}
