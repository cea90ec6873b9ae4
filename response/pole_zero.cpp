#include "response/pole_zero.h"

#include <algorithm>
#include <cmath>

#include "response/amplitude_kernel.h"
#include "response/vector_path.h"

namespace veskarin {

namespace {

double TwoPi() { return 8.0 * std::atan(1.0); }

}  // namespace

namespace {

Complex Finish(const PoleZeroSet& set, Complex n, Complex d, ResponseForm form) {
    const Complex k = Complex{set.constant, 0.0} * (n / d);
    return form == FORM_COUNTS_PER_NM ? k : Reciprocal(k);
}

std::size_t UsedZeros(const PoleZeroSet& set, int zeroCount) {
    if (zeroCount <= 0) return 0;
    return std::min(static_cast<std::size_t>(zeroCount), set.zeros.size());
}

}  // namespace

// The per-point formula, the reference of the vector kernel (response/amplitude_kernel_body.h):
// ResponseAmplitudes must give the bits of ResponseAmplitude at every point, so a change of the
// arithmetic here is a change there too.  PoleZero.BlockEvaluationIsBitIdenticalOnEveryPath in
// tests/core/response_test.cpp compares every copy of the kernel this machine can run with it.
Complex EvaluateResponse(const PoleZeroSet& set, double frequencyHz, int zeroCount,
                         ResponseForm form) {
    const Complex s{0.0, TwoPi() * frequencyHz};
    Complex n{1.0, 0.0};
    const std::size_t used = UsedZeros(set, zeroCount);
    for (std::size_t i = 0; i < used; ++i) n = n * (s - set.zeros[i]);
    Complex d{1.0, 0.0};
    for (const Complex& p : set.poles) d = d * (s - p);
    return Finish(set, n, d, form);
}

double ResponseAmplitude(const PoleZeroSet& set, double frequencyHz, int zeroCount,
                         ResponseForm form) {
    return 1e9 * Abs(EvaluateResponse(set, frequencyHz, zeroCount, form));
}

void ResponseAmplitudes(const PoleZeroSet& set, std::span<const double> frequenciesHz,
                        int zeroCount, ResponseForm form, std::span<double> amplitudes) {
    const kernel::AmplitudeBlockInput in{set.zeros.data(),
                                         UsedZeros(set, zeroCount),
                                         set.poles.data(),
                                         set.poles.size(),
                                         set.constant,
                                         TwoPi(),
                                         form == FORM_NM_PER_COUNT,
                                         frequenciesHz.data(),
                                         amplitudes.data(),
                                         std::min(frequenciesHz.size(), amplitudes.size())};
#if defined(VESKARIN_VECTOR_KERNELS)
    switch (ActiveVectorPath()) {
    case VectorPath::kAvx512: kernel::AmplitudesAvx512(in); return;
    case VectorPath::kAvx2: kernel::AmplitudesAvx2(in); return;
    case VectorPath::kBaseline: break;
    }
#endif
    kernel::AmplitudesBaseline(in);
}

MotionSet SetForMotion(const PoleZeroSet& set, int zerosRemoved) {
    MotionSet m{set, 0};
    std::vector<Complex>& zeros = m.set.zeros;
    for (int order = 0; order < zerosRemoved; ++order) {
        auto origin = std::find_if(zeros.rbegin(), zeros.rend(),
                                   [](const Complex& z) { return z.re == 0.0 && z.im == 0.0; });
        if (origin != zeros.rend())
            zeros.erase(std::next(origin).base());
        else
            m.set.poles.push_back(Complex{0.0, 0.0});  // s - 0 is s: the response divided by s
    }
    m.zeroCount = static_cast<int>(zeros.size());
    return m;
}

MotionSet SetForMotion(const PoleZeroSet& set, MotionKind kind) {
    return SetForMotion(set, ZerosRemoved(kind));
}

}  // namespace veskarin
