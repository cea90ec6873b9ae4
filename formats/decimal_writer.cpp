#include "formats/decimal_writer.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "formats/number_field.h"

namespace veskarin {

namespace {

using number_field::Put;
using number_field::PutField;

// Inserts zeros into the exponent that to_chars wrote (two digits at least) so it has three.
std::size_t WidenExponentInPlace(char* text, std::size_t length, std::size_t capacity) {
    for (std::size_t e = length; e-- > 0;) {
        if (text[e] == 'e') {
            std::size_t digits = length - (e + 2);
            if (digits >= 3 || length + 1 > capacity) return length;
            // exactly two digits: shift them right by one and put a zero in front
            text[e + 4] = text[e + 3];
            text[e + 3] = text[e + 2];
            text[e + 2] = '0';
            return length + 1;
        }
    }
    return length;
}

// ---- exact decimal digits by integer arithmetic ------------------------------------------
//
// A double is m * 2^e with an integer m below 2^53.  x * 10^k (or x / 10^-k) is then an exact
// integer fraction, and rounding it to an integer with ties to even gives exactly the digits
// the C library writes.  This covers the values a response listing holds; whatever falls
// outside the 128-bit range goes to std::to_chars, which is exact too, only slower.

using U128 = unsigned __int128;

const U128* PowersOfTen() {
    static const auto table = [] {
        std::array<U128, 39> t{};
        t[0] = 1;
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
        return t;
    }();
    return table.data();
}

U128 RoundQuotient(U128 numerator, U128 denominator) {
    U128 q = numerator / denominator;
    U128 r = numerator % denominator;
    U128 twice = r * 2;  // r < denominator < 2^127
    if (twice > denominator || (twice == denominator && (q & 1))) ++q;
    return q;
}

// round(x * 10^k), ties to even, for finite x > 0; false when out of the exact range or when
// the result does not fit 64 bits.
bool ExactScaled(double x, int k, std::uint64_t& out) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? mantissa : mantissa | (std::uint64_t{1} << 52);
    const int e = (biased == 0 ? 1 : biased) - 1075;  // x = m * 2^e
    const U128* pow10 = PowersOfTen();
    U128 q;
    if (k >= 0) {
        if (k > 22) return false;  // m * 10^k must stay below 2^128
        const U128 n = static_cast<U128>(m) * pow10[k];
        if (e >= 0) {
            if (e > 60) return false;
            q = n << e;
            if ((q >> e) != n) return false;
        } else {
            const int shift = -e;
            if (shift >= 127) {
                if (shift > 127 || n <= (static_cast<U128>(1) << 126) * 2)
                    q = 0;  // below one half
                else
                    return false;
            } else {
                q = n >> shift;
                const U128 rest = n & ((static_cast<U128>(1) << shift) - 1);
                const U128 half = static_cast<U128>(1) << (shift - 1);
                if (rest > half || (rest == half && (q & 1))) ++q;
            }
        }
    } else {
        const int j = -k;
        if (j > 38) return false;
        const U128 d = pow10[j];
        if (e >= 0) {
            if (e > 74) return false;  // m * 2^e below 2^127
            q = RoundQuotient(static_cast<U128>(m) << e, d);
        } else {
            const int shift = -e;
            if (shift > 126 || d > (static_cast<U128>(1) << (126 - shift))) return false;
            q = RoundQuotient(m, d << shift);
        }
    }
    if (q > static_cast<U128>(std::numeric_limits<std::uint64_t>::max())) return false;
    out = static_cast<std::uint64_t>(q);
    return true;
}

// round(x * 10^k) as above, by one double multiplication or division: with 10^k exact
// (|k| <= 22) the computed y is the exact product rounded once, and as rounding is monotone
// and every halfway point below 2^53 is a double, y can only mislead when it lands on a tie.
// Whatever lies within an ulp of one (a margin to spare), and everything beyond 2^53, is left
// to the integer path (false).  Wherever it answers it must give what ExactScaled gives, its
// reference; NumberFormatting.FastWriterEqualsSnprintf checks them through the writer at the
// doubles nearest to halfway points, where a rounded product can mislead.
bool FastScaled(double x, int k, std::uint64_t& out) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (k > 22 || k < -22) return false;
    const double y = k >= 0 ? x * kPow10[k] : x / kPow10[-k];
    if (!(y < 9007199254740992.0)) return false;                // 2^53
    const std::uint64_t whole = static_cast<std::uint64_t>(y);  // y >= 0: the floor
    const double fraction = y - static_cast<double>(whole);     // exact
    const double tolerance = y * 0x1p-52 + 0x1p-1074;
    if (std::fabs(fraction - 0.5) <= tolerance) return false;
    out = whole + (fraction > 0.5 ? 1 : 0);
    return true;
}

bool Scaled(double x, int k, std::uint64_t& out) {
    return FastScaled(x, k, out) || ExactScaled(x, k, out);
}

std::uint64_t Pow10u(int n) { return static_cast<std::uint64_t>(PowersOfTen()[n]); }

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the lowest `count` decimal digits of v backward, the last one just before end, and
// leaves in v what is above them; returns the first digit's place.
char* DigitsBackward(char* end, std::uint64_t& v, int count) {
    for (; count >= 2; count -= 2) {
        const unsigned pair = static_cast<unsigned>(v % 100);
        v /= 100;
        end -= 2;
        end[0] = kPairs[2 * pair];
        end[1] = kPairs[2 * pair + 1];
    }
    if (count > 0) {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return end;
}

// Writes all the digits of v (one at least) backward before end.
char* WholeBackward(char* end, std::uint64_t v) {
    while (v >= 100) end = DigitsBackward(end, v, 2);
    return DigitsBackward(end, v, v >= 10 ? 2 : 1);
}

// Writes "e+ddd" / "e-ddd" backward before end: a finite double's decimal exponent has three
// digits at most, and the exponent is widened to three in any case.
char* ExponentBackward(char* end, int exponent10) {
    std::uint64_t a = static_cast<std::uint64_t>(exponent10 < 0 ? -exponent10 : exponent10);
    end = DigitsBackward(end, a, 3);
    *--end = exponent10 < 0 ? '-' : '+';
    *--end = 'e';
    return end;
}

// Fixed notation of x >= 0 with `precision` decimals, written backward before end; nullptr
// when the exact path cannot take it.
char* FastFixed(double x, int precision, char* end) {
    std::uint64_t q = 0;
    if (x != 0.0 && !Scaled(x, precision, q)) return nullptr;
    char* p = end;
    if (precision > 0) {
        p = DigitsBackward(p, q, precision);
        *--p = '.';
    }
    return WholeBackward(p, q);
}

// The significand digits of x > 0 rounded to sig significant digits, and the decimal
// exponent of the first; false when the exact path cannot take it.
bool SignificantDigits(double x, int sig, std::uint64_t& q, int& exponent10) {
    // floor(log10(2^b)) for the binary exponent b; the leading decimal digit of x is there or
    // one place higher, and the loop below settles it
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff);
    if (biased == 0) return false;  // subnormal: left to to_chars
    int e10 = ((biased - 1023) * 78913) >> 18;
    const std::uint64_t low = Pow10u(sig - 1);
    const std::uint64_t high = Pow10u(sig);
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!Scaled(x, sig - 1 - e10, q)) return false;
        if (q >= high) {
            ++e10;
        } else if (q < low) {
            --e10;
        } else {
            // q = 10^(sig-1) may come from rounding up a value below 10^e10: then the digits
            // belong one place lower, unless that rounding carries over as well
            if (q == low) {
                std::uint64_t lower = 0;
                if (!Scaled(x, sig - e10, lower)) return false;
                if (lower < high) {
                    q = lower;
                    --e10;
                }
            }
            exponent10 = e10;
            return true;
        }
    }
    return false;
}

// Exponent notation of x >= 0 with `precision` decimals and a three-digit exponent, written
// backward before end.
char* FastScientific(double x, int precision, char* end) {
    std::uint64_t q = 0;
    int e10 = 0;
    if (x != 0.0 && !SignificantDigits(x, precision + 1, q, e10)) return nullptr;
    char* p = ExponentBackward(end, e10);
    if (precision > 0) {
        p = DigitsBackward(p, q, precision);
        *--p = '.';
    }
    return DigitsBackward(p, q, 1);
}

// %g of x >= 0 with `precision` significant digits, trailing zeros removed; written forward
// into out, returning the length (0 when the exact path cannot take it).
std::size_t FastGeneral(double x, int precision, char* out) {
    const int p = precision == 0 ? 1 : precision;
    std::uint64_t q = 0;
    int x10 = 0;
    if (x != 0.0 && !SignificantDigits(x, p, q, x10)) return 0;
    char digits[32];
    DigitsBackward(digits + p, q, p);
    std::size_t len = 0;
    if (p > x10 && x10 >= -4) {
        if (x10 >= 0) {
            const std::size_t whole = static_cast<std::size_t>(x10) + 1;
            std::memcpy(out, digits, whole);
            len = whole;
            std::size_t fracEnd = static_cast<std::size_t>(p);
            while (fracEnd > whole && digits[fracEnd - 1] == '0') --fracEnd;
            if (fracEnd > whole) {
                out[len++] = '.';
                std::memcpy(out + len, digits + whole, fracEnd - whole);
                len += fracEnd - whole;
            }
        } else {
            std::size_t end = static_cast<std::size_t>(p);
            while (end > 0 && digits[end - 1] == '0') --end;
            if (end == 0) {
                out[len++] = '0';
            } else {
                out[len++] = '0';
                out[len++] = '.';
                for (int i = 0; i < -x10 - 1; ++i) out[len++] = '0';
                std::memcpy(out + len, digits, end);
                len += end;
            }
        }
        return len;
    }
    out[len++] = digits[0];
    std::size_t end = static_cast<std::size_t>(p);
    while (end > 1 && digits[end - 1] == '0') --end;
    if (end > 1) {
        out[len++] = '.';
        std::memcpy(out + len, digits + 1, end - 1);
        len += end - 1;
    }
    char exponent[8];
    char* e = ExponentBackward(exponent + sizeof exponent, x10);
    const std::size_t n = static_cast<std::size_t>(exponent + sizeof exponent - e);
    std::memcpy(out + len, e, n);
    return len + n;
}

}  // namespace

// The fast path of every floating conversion.  Its reference is FormatNumberWithSnprintf
// (formats/c_format.cpp), the C library's text with the exponent widened, and it must give
// that text to the character for every value and format it takes;
// NumberFormatting.FastWriterEqualsSnprintf (tests/core/numbers_test.cpp) compares the two over
// edge values and a fixed-seed sweep of a million doubles.
std::size_t WriteNumber(char* out, const NumberFormat& f, double value) {
    const char conv = f.conversion;
    const int precision = f.precision < 0 ? 6 : f.precision;
    const bool fast =
        (conv == 'f' || conv == 'F' || conv == 'e' || conv == 'E' || conv == 'g' || conv == 'G') &&
        !f.alternate && precision <= 40;
    if (!fast || f.width > 360 || f.prefix.size() + f.suffix.size() > 100) return 0;
    const bool upper = conv == 'F' || conv == 'E' || conv == 'G';
    const char sign = std::signbit(value) ? '-' : f.forceSign ? '+' : f.spaceSign ? ' ' : 0;
    // %f of the largest double has 309 digits before the point
    char body[400];
    char* text = body;  // the number without sign and padding
    std::size_t length = 0;
    bool zeroAllowed = true;
    if (!std::isfinite(value)) {
        std::memcpy(body, std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf"), 3);
        length = 3;
        zeroAllowed = false;  // infinities and NaNs are padded with blanks
    } else {
        const double magnitude = std::fabs(value);
        char* const bodyEnd = body + sizeof body;
        if (precision <= 17) {
            char* start = nullptr;
            if (conv == 'f' || conv == 'F')
                start = FastFixed(magnitude, precision, bodyEnd);
            else if (conv == 'e' || conv == 'E')
                start = FastScientific(magnitude, precision, bodyEnd);
            else
                length = FastGeneral(magnitude, precision, body);
            if (start) {
                text = start;
                length = static_cast<std::size_t>(bodyEnd - start);
            }
        }
        if (length == 0) {
            std::to_chars_result r;
            if (conv == 'f' || conv == 'F')
                r = std::to_chars(body, bodyEnd, magnitude, std::chars_format::fixed, precision);
            else if (conv == 'e' || conv == 'E')
                r = std::to_chars(body, bodyEnd, magnitude, std::chars_format::scientific,
                                  precision);
            else
                r = std::to_chars(body, bodyEnd, magnitude, std::chars_format::general,
                                  precision == 0 ? 1 : precision);
            length = static_cast<std::size_t>(r.ptr - body);
            if (conv != 'f' && conv != 'F')
                length = WidenExponentInPlace(body, length, sizeof body);
        }
        if (upper)
            for (std::size_t k = 0; k < length; ++k)
                if (text[k] == 'e') text[k] = 'E';
    }
    char* p = out;
    if (!f.prefix.empty()) p = Put(p, f.prefix.data(), f.prefix.size());
    p = PutField(p, f, sign, text, length, zeroAllowed);
    if (!f.suffix.empty()) p = Put(p, f.suffix.data(), f.suffix.size());
    return static_cast<std::size_t>(p - out);
}

}  // namespace veskarin
