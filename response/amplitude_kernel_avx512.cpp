// The amplitude kernel for processors with AVX-512F: eight points a vector.  Compiled with
// -mavx512f by itself; called only after the processor and the system have been seen to
// support it.

#include <immintrin.h>

#include "response/amplitude_kernel_body.h"

namespace veskarin::kernel {
namespace {

struct Avx512 {
    using V = __m512d;
    static constexpr int kLanes = 8;
    // (the masked form with an explicit source: the plain one trips a false warning of GCC 12)
    static V Sqrt(V v) { return _mm512_mask_sqrt_pd(_mm512_setzero_pd(), 0xff, v); }
    static bool AllPlainSafe(V r) {
        const __mmask8 low = _mm512_cmp_pd_mask(r, _mm512_set1_pd(kAbsPlainLow), _CMP_GE_OQ);
        return _mm512_mask_cmp_pd_mask(low, r, _mm512_set1_pd(kAbsPlainHigh), _CMP_LE_OQ) == 0xff;
    }
};

}  // namespace

void AmplitudesAvx512(const AmplitudeBlockInput& in) { EvaluateGroups<Avx512, 4>(in); }

}  // namespace veskarin::kernel
