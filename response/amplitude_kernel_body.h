#pragma once
// The body of the vector amplitude kernel, included by one translation unit per instruction
// set after it has named its vector type.  Everything here has internal linkage and calls no
// inline function of other headers: a translation unit built with -mavx512f must not leave a
// weak copy of a shared helper that the linker could hand to baseline code.
//
// Points go through exactly the operations of EvaluateResponse and Abs, in the same order
// and without contraction into fused multiply-adds (the kernel files are compiled with
// -ffp-contract=off), so every lane gives the bits of the per-point formula.  The speed comes
// from keeping the running products of a group of points in registers for the whole list of
// zeros, then of poles: each factor costs four multiplications and three additions a lane.
//
// This is the fast path of ResponseAmplitude (response/pole_zero.cpp), its reference: every
// lane must equal it bit for bit.  PoleZero.BlockEvaluationIsBitIdenticalOnEveryPath in
// tests/core/response_test.cpp checks that for every copy of the kernel this machine can run.

#include <cstring>

#include "response/amplitude_kernel.h"

namespace veskarin::kernel {
namespace {

// (re, im) = the product of (s - factor) over the factors, s = (0, sIm), in every lane of the
// group: the products of EvaluateResponse, which start from (1, 0).  The first step is the
// same multiplication with 1 * x written as x (exact for every double) and bRe * 0 taken once
// for all lanes, so it costs one multiplication instead of four.
template <class V, int kGroup>
__attribute__((always_inline)) inline void MultiplyFactors(const Complex* factors,
                                                           std::size_t count, const V* sIm, V* re,
                                                           V* im) {
    const V zero{};
    if (count == 0) {
#pragma GCC unroll 16
        for (int g = 0; g < kGroup; ++g) {
            re[g] = zero + 1.0;
            im[g] = zero;
        }
        return;
    }
    {
        const double bRe = 0.0 - factors[0].re;
        const double bReTimesZero = bRe * 0.0;
        const double fIm = factors[0].im;
#pragma GCC unroll 16
        for (int g = 0; g < kGroup; ++g) {
            const V bIm = sIm[g] - fIm;
            re[g] = bRe - 0.0 * bIm;     // 1 bRe - 0 bIm
            im[g] = bIm + bReTimesZero;  // 1 bIm + bRe 0
        }
    }
    for (std::size_t i = 1; i < count; ++i) {
        const double bRe = 0.0 - factors[i].re;
        const double fIm = factors[i].im;
#pragma GCC unroll 16
        for (int g = 0; g < kGroup; ++g) {
            const V bIm = sIm[g] - fIm;
            const V nextRe = re[g] * bRe - im[g] * bIm;
            const V nextIm = re[g] * bIm + bRe * im[g];
            re[g] = nextRe;
            im[g] = nextIm;
        }
    }
}

// Ops names the instruction set's vector: Ops::V, a vector of Ops::kLanes doubles with the
// element-wise operators of the compilers' vector extensions; Ops::Sqrt, the element-wise
// correctly rounded square root; Ops::AllPlainSafe, whether every lane lies in the range where
// Abs takes the plain hypotenuse.  kGroup: vectors evaluated side by side, enough to hide the
// latency of a factor.
template <class Ops, int kGroup>
void EvaluateGroups(const AmplitudeBlockInput& in) {
    using V = typename Ops::V;
    constexpr int kLanes = Ops::kLanes;
    constexpr int kPoints = kLanes * kGroup;
    const double twoPi = in.twoPi;
    for (std::size_t at = 0; at < in.count; at += kPoints) {
        // the last group is filled up with its last frequency; only its own points are kept
        const std::size_t left = in.count - at;
        const std::size_t n = left < static_cast<std::size_t>(kPoints) ? left : kPoints;
        // whole groups are read and written in place (copies of a fixed size, which the compiler
        // makes plain vector moves); the last one goes through a padded copy
        const bool whole = n == static_cast<std::size_t>(kPoints);
        double padded[kPoints];
        if (!whole) {
            for (std::size_t k = 0; k < static_cast<std::size_t>(kPoints); ++k)
                padded[k] = in.frequencies[at + (k < n ? k : n - 1)];
        }
        const double* f = whole ? in.frequencies + at : padded;

        V sIm[kGroup], nRe[kGroup], nIm[kGroup], dRe[kGroup], dIm[kGroup];
#pragma GCC unroll 16
        for (int g = 0; g < kGroup; ++g) {
            V fg;
            std::memcpy(&fg, f + g * kLanes, sizeof(V));
            sIm[g] = twoPi * fg;
        }
        MultiplyFactors<V, kGroup>(in.zeros, in.zeroCount, sIm, nRe, nIm);
        MultiplyFactors<V, kGroup>(in.poles, in.poleCount, sIm, dRe, dIm);
        double tail[kPoints];
        double* out = whole ? in.amplitudes + at : tail;
        const double c = in.constant;
#pragma GCC unroll 16
        for (int g = 0; g < kGroup; ++g) {
            const V den = dRe[g] * dRe[g] + dIm[g] * dIm[g];
            const V qRe = (nRe[g] * dRe[g] + nIm[g] * dIm[g]) / den;
            const V qIm = (nIm[g] * dRe[g] - nRe[g] * dIm[g]) / den;
            V re = c * qRe - 0.0 * qIm;
            V im = c * qIm + qRe * 0.0;
            if (in.nmPerCount) {
                const V m = re * re + im * im;
                const V rRe = re / m;
                const V rIm = -im / m;
                re = rRe;
                im = rIm;
            }
            const V hyp = Ops::Sqrt(re * re + im * im);
            if (Ops::AllPlainSafe(hyp)) {
                const V amplitude = 1e9 * hyp;
                std::memcpy(out + g * kLanes, &amplitude, sizeof(V));
            } else {
                // a lane outside the safe range: as Abs decides, lane by lane
                double r[kLanes], kRe[kLanes], kIm[kLanes];
                std::memcpy(r, &hyp, sizeof(V));
                std::memcpy(kRe, &re, sizeof(V));
                std::memcpy(kIm, &im, sizeof(V));
                for (int k = 0; k < kLanes; ++k) {
                    out[g * kLanes + k] = r[k] >= kAbsPlainLow && r[k] <= kAbsPlainHigh
                                              ? 1e9 * r[k]
                                              : ScaledAmplitude(kRe[k], kIm[k]);
                }
            }
        }
        if (!whole) {
            for (std::size_t k = 0; k < n; ++k) in.amplitudes[at + k] = tail[k];
        }
    }
}

}  // namespace
}  // namespace veskarin::kernel
