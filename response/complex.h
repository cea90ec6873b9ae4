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
inline Complex operator*(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + b.re * a.im}; }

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

// The hypotenuse of re and im without overflow or underflow on the way: the squares are
// summed at a power-of-two scale chosen by the larger part (exact), so the result is within
// about one unit in the last place, like the C run-time's complex absolute value.  An
// infinite part gives infinity even when the other is NaN.  Written without branches so that
// the curve evaluation can compute several points at once.
inline double Abs(Complex z) {
    const double a = std::fabs(z.re);
    const double b = std::fabs(z.im);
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

}  // namespace veskarin
