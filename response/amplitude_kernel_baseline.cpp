// The amplitude kernel for the processor the program is built for, with no extra instruction
// set: SSE2 on x86-64, plain doubles elsewhere.  Also the one home of ScaledAmplitude.

#include "response/amplitude_kernel_body.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veskarin::kernel {
namespace {

#if defined(__SSE2__)
struct Sse2 {
    using V = __m128d;
    static constexpr int kLanes = 2;
    static V Sqrt(V v) { return _mm_sqrt_pd(v); }
    static bool AllPlainSafe(V r) {
        const V in = _mm_and_pd(_mm_cmpge_pd(r, _mm_set1_pd(kAbsPlainLow)),
                                _mm_cmple_pd(r, _mm_set1_pd(kAbsPlainHigh)));
        return _mm_movemask_pd(in) == 0x3;
    }
};
using Baseline = Sse2;
#else
struct Scalar {
    using V = double;
    static constexpr int kLanes = 1;
    static V Sqrt(V v) { return __builtin_sqrt(v); }
    static bool AllPlainSafe(V r) { return r >= kAbsPlainLow && r <= kAbsPlainHigh; }
};
using Baseline = Scalar;
#endif

}  // namespace

void AmplitudesBaseline(const AmplitudeBlockInput& in) { EvaluateGroups<Baseline, 4>(in); }

double ScaledAmplitude(double re, double im) { return 1e9 * AbsScaled(re, im); }

}  // namespace veskarin::kernel
