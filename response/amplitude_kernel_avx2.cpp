// The amplitude kernel for processors with AVX2: four points a vector.  Compiled with -mavx2
// (and without -mfma) by itself; called only after the processor has been seen to have it.

#include <immintrin.h>

#include "response/amplitude_kernel_body.h"

namespace veskarin::kernel {
namespace {

struct Avx2 {
    using V = __m256d;
    static constexpr int kLanes = 4;
    static V Sqrt(V v) { return _mm256_sqrt_pd(v); }
    static bool AllPlainSafe(V r) {
        const V in = _mm256_and_pd(_mm256_cmp_pd(r, _mm256_set1_pd(kAbsPlainLow), _CMP_GE_OQ),
                                   _mm256_cmp_pd(r, _mm256_set1_pd(kAbsPlainHigh), _CMP_LE_OQ));
        return _mm256_movemask_pd(in) == 0xf;
    }
};

}  // namespace

void AmplitudesAvx2(const AmplitudeBlockInput& in) { EvaluateGroups<Avx2, 5>(in); }

}  // namespace veskarin::kernel
