#pragma once
// Complex numbers with exactly the operations of the response formulas.  std::complex is not
// used: its division scales differently and differs in the last bits.  No operation guards
// against a zero divisor; infinities and NaNs flow on by IEEE arithmetic.

#include <cmath>

namespace veskarin {

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

// (a.re - b.re, a.im - b.im)
inline Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }

// (a.re b.re - a.im b.im, a.re b.im + b.re a.im)
inline Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + b.re * a.im};
}

// ((a.re b.re + a.im b.im) / |b|^2, (a.im b.re - a.re b.im) / |b|^2)
inline Complex operator/(Complex a, Complex b) {
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

// (z.re / |z|^2, -z.im / |z|^2); the reciprocal of (0, 0) is (NaN, NaN).
inline Complex Reciprocal(Complex z) {
    const double d = z.re * z.re + z.im * z.im;
    return {z.re / d, -z.im / d};
}

// The hypotenuse of re and im, summing the squares at a power-of-two scale chosen by the
// larger part (exact), so that nothing overflows or underflows on the way.
inline double AbsScaled(double re, double im) {
    const double a = std::fabs(re);
    const double b = std::fabs(im);
    const double big = a > b ? a : b;
    constexpr double kHuge = 0x1p450;
    constexpr double kTiny = 0x1p-450;
    const double scale = big > kHuge ? 0x1p-600 : (big < kTiny ? 0x1p600 : 1.0);
    const double unscale = big > kHuge ? 0x1p600 : (big < kTiny ? 0x1p-600 : 1.0);
    const double x = a * scale;
    const double y = b * scale;
    const double r = __builtin_sqrt(x * x + y * y) * unscale;
    constexpr double kInf = __builtin_inf();
    return (a == kInf || b == kInf) ? kInf : r;
}

// |z|: the hypotenuse of re and im, within about one unit in the last place and without
// overflow or underflow, like the C run-time's complex absolute value.  The plain square root
// of the sum of squares is taken whenever it lies safely inside the range of doubles (then
// neither square can have overflowed or lost digits); otherwise, and for infinite or NaN
// parts, the scaled form decides (an infinite part gives infinity even with a NaN).  The
// curve evaluation computes the plain form for several points at once and applies the same
// test, so both give the same bits.
inline constexpr double kAbsPlainLow = 0x1p-500;
inline constexpr double kAbsPlainHigh = 0x1p500;
inline bool AbsPlainIsSafe(double r) { return r >= kAbsPlainLow && r <= kAbsPlainHigh; }

inline double Abs(Complex z) {
    const double r = __builtin_sqrt(z.re * z.re + z.im * z.im);
    return AbsPlainIsSafe(r) ? r : AbsScaled(z.re, z.im);
}

}  // namespace veskarin
