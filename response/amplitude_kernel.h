#pragma once
// The vector evaluation of amplitudes behind ResponseAmplitudes: one copy per instruction set,
// each in its own translation unit compiled with its own -m flags, and chosen at run time by
// response/vector_path.  Nothing outside the kernel files includes this header.

#include <cstddef>

#include "model/complex.h"

namespace veskarin::kernel {

struct AmplitudeBlockInput {
    const Complex* zeros;  // the zeros used, in text order
    std::size_t zeroCount;
    const Complex* poles;
    std::size_t poleCount;
    double constant;
    double twoPi;     // the 2 pi of the per-point formula
    bool nmPerCount;  // FORM_NM_PER_COUNT: the reciprocal of the response
    const double* frequencies;
    double* amplitudes;
    std::size_t count;
};

// Every kernel gives, point for point, the bits of ResponseAmplitude.
void AmplitudesBaseline(const AmplitudeBlockInput& in);
void AmplitudesAvx2(const AmplitudeBlockInput& in);
void AmplitudesAvx512(const AmplitudeBlockInput& in);

// 1e9 * AbsScaled(re, im): the rare point whose plain hypotenuse is outside the safe range.
// Compiled once, for the baseline, so that no copy of the inline helpers built for a wider
// instruction set can reach a caller on a processor without it.
double ScaledAmplitude(double re, double im);

}  // namespace veskarin::kernel
