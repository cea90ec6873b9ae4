#include "formats/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <system_error>

namespace veskarin {

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The characters strtod can take into a number ("nan(...)" allows letters, digits and '_').
bool MayBelongToNumber(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           c == '.' || c == '+' || c == '-' || c == '(' || c == ')' || c == '_';
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// strtod in the C locale on the run of characters that can form a number: the copy stays as
// short as the token, so reading many tokens of a long text never copies the rest of it.
double StrtodC(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && MayBelongToNumber(text[end])) ++end;
    std::string copy(text.substr(0, end));
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

}  // namespace

double LenientAtof(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    text.remove_prefix(i);
    if (text.empty()) return 0.0;
    // from_chars reads the plain decimal forms exactly as strtod does; the rarer forms (a '+'
    // sign, hexadecimal, NaN payloads, out-of-range values) go to strtod itself.
    std::size_t digitsAt = text[0] == '-' ? 1 : 0;
    if (text[0] == '+') return StrtodC(text);
    if (digitsAt < text.size()) {
        char c = text[digitsAt];
        if (c == 'n' || c == 'N') return StrtodC(text);
        if (c == '0' && digitsAt + 1 < text.size() && (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X'))
            return StrtodC(text);
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)ptr;
    if (ec == std::errc()) return value;
    if (ec == std::errc::result_out_of_range) return StrtodC(text);
    return 0.0;
}

int LenientAtoi(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // strtol saturates at the range of long (64 bits here); atoi then keeps the low 32 bits.
    constexpr std::uint64_t kMaxMagnitude = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    bool saturated = false;
    const std::uint64_t limit = kMaxMagnitude + (negative ? 1 : 0);
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (saturated) continue;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (limit - digit) / 10) saturated = true;
        else magnitude = magnitude * 10 + digit;
    }
    std::int64_t value;
    if (saturated)
        value = negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    else if (negative)
        value = static_cast<std::int64_t>(0 - magnitude);
    else
        value = static_cast<std::int64_t>(magnitude);
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// ---- formats ------------------------------------------------------------------------------

NumberFormat ParseNumberFormat(std::string_view format) {
    NumberFormat f;
    std::size_t i = 0;
    auto literal = [&](std::string& into) {
        while (i < format.size()) {
            if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
                into += '%';
                i += 2;
            } else if (format[i] == '%') {
                return true;
            } else {
                into += format[i++];
            }
        }
        return false;
    };
    if (!literal(f.prefix)) {
        f.conversion = 0;
        return f;
    }
    ++i;  // the '%'
    for (; i < format.size(); ++i) {
        char c = format[i];
        if (c == '-') f.leftJustify = true;
        else if (c == '+') f.forceSign = true;
        else if (c == ' ') f.spaceSign = true;
        else if (c == '0') f.zeroPad = true;
        else if (c == '#') f.alternate = true;
        else break;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && f.width < 100000)
        f.width = f.width * 10 + (format[i++] - '0');
    if (i < format.size() && format[i] == '.') {
        ++i;
        f.precision = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && f.precision < 100000)
            f.precision = f.precision * 10 + (format[i++] - '0');
    }
    while (i < format.size() && (format[i] == 'l' || format[i] == 'h' || format[i] == 'L')) ++i;
    f.conversion = i < format.size() ? format[i++] : 0;
    std::string rest;
    while (i < format.size()) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            rest += '%';
            i += 2;
        } else {
            rest += format[i++];
        }
    }
    f.suffix = std::move(rest);
    return f;
}

namespace {

bool IsFloatConversion(char c) {
    return c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G' || c == 'a' || c == 'A';
}

bool IsIntConversion(char c) { return c == 'd' || c == 'i'; }

// Rebuilds the C format text of one conversion, without its literal text.
std::string ConversionText(const NumberFormat& f, bool withWidth, bool doubleArgument) {
    std::string s = "%";
    if (f.leftJustify) s += '-';
    if (f.forceSign) s += '+';
    if (f.spaceSign) s += ' ';
    if (f.zeroPad) s += '0';
    if (f.alternate) s += '#';
    if (withWidth && f.width > 0) s += std::to_string(f.width);
    if (f.precision >= 0) s += '.' + std::to_string(f.precision);
    if (doubleArgument && IsFloatConversion(f.conversion)) s += 'l';
    s += f.conversion;
    return s;
}

// Writes the exponent of text with at least three digits.  When the C library padded the
// number to its field width, as many padding characters as the exponent gained are taken back
// (never more than the padding it added: naturalLength is the text's length without a width),
// so that the width holds for the widened text.
void WidenExponent(std::string& text, const NumberFormat& f, std::size_t naturalLength) {
    std::size_t e = text.find_last_of("eE");
    if (e == std::string::npos || e + 1 >= text.size()) return;
    if (text[e + 1] != '+' && text[e + 1] != '-') return;
    std::size_t digits = 0;
    while (e + 2 + digits < text.size() && text[e + 2 + digits] >= '0' && text[e + 2 + digits] <= '9') ++digits;
    if (digits == 0 || digits >= 3) return;
    std::size_t add = 3 - digits;
    std::size_t padding = text.size() > naturalLength ? text.size() - naturalLength : 0;
    text.insert(e + 2, add, '0');
    std::size_t removable = add < padding ? add : padding;
    if (removable == 0) return;
    if (f.leftJustify) {
        text.erase(text.size() - removable);
    } else if (f.zeroPad) {
        std::size_t start = (text[0] == '-' || text[0] == '+' || text[0] == ' ') ? 1 : 0;
        text.erase(start, removable);
    } else {
        text.erase(0, removable);
    }
}

std::string SnprintfOne(const std::string& conversion, double value) {
    std::array<char, 512> buffer;
    int n = std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), conversion.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

std::string SnprintfOne(const std::string& conversion, int value) {
    std::array<char, 128> buffer;
    int n = std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), conversion.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// The snprintf route for conversions the fast writer does not take on.  The number is written
// without the width, widened, and padded afterwards.
void AppendViaSnprintf(std::string& out, const NumberFormat& f, double value) {
    NumberFormat bare = f;
    bare.width = 0;
    std::string text = SnprintfOne(ConversionText(bare, false, true), value);
    WidenExponent(text, bare, text.size());
    std::size_t width = static_cast<std::size_t>(f.width);
    if (text.size() < width) {
        std::size_t pad = width - text.size();
        bool finite = std::isfinite(value);
        if (f.leftJustify) {
            text.append(pad, ' ');
        } else if (f.zeroPad && finite) {
            std::size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) ? 1 : 0;
            if (text.size() > at + 1 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) at += 2;
            text.insert(at, pad, '0');
        } else {
            text.insert(0, pad, ' ');
        }
    }
    out += text;
}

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
                if (shift > 127 || n <= (static_cast<U128>(1) << 126) * 2) q = 0;  // below one half
                else return false;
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
// to the integer path (false).
bool FastScaled(double x, int k, std::uint64_t& out) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (k > 22 || k < -22) return false;
    const double y = k >= 0 ? x * kPow10[k] : x / kPow10[-k];
    if (!(y < 9007199254740992.0)) return false;  // 2^53
    const std::uint64_t whole = static_cast<std::uint64_t>(y);  // y >= 0: the floor
    const double fraction = y - static_cast<double>(whole);   // exact
    const double tolerance = y * 0x1p-52 + 0x1p-1074;
    if (std::fabs(fraction - 0.5) <= tolerance) return false;
    out = whole + (fraction > 0.5 ? 1 : 0);
    return true;
}

bool Scaled(double x, int k, std::uint64_t& out) { return FastScaled(x, k, out) || ExactScaled(x, k, out); }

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

// Short copies and fills of a number's field, done in place: a field is mostly ten
// characters, for which a library call costs more than the copy.
char* Put(char* p, const char* s, std::size_t n) {
    if (n >= 8 && n <= 16) {  // two overlapping words
        std::uint64_t head, tail;
        std::memcpy(&head, s, 8);
        std::memcpy(&tail, s + n - 8, 8);
        std::memcpy(p, &head, 8);
        std::memcpy(p + n - 8, &tail, 8);
    } else if (n > 16) {
        std::memcpy(p, s, n);
    } else {
        for (std::size_t i = 0; i < n; ++i) p[i] = s[i];
    }
    return p + n;
}

char* Fill(char* p, char c, std::size_t n) {
    if (n > 32) {
        std::memset(p, c, n);
        return p + n;
    }
    for (std::size_t i = 0; i < n; ++i) p[i] = c;
    return p + n;
}

// Writes the field of one number at p: the sign, when there is one, and body padded to the
// width; zeros pad only where zeroAllowed.  Returns the end.  Inlined: it is on the listing's
// path, twice a line.
[[gnu::always_inline]] inline char* PutField(char* p, const NumberFormat& f, char sign, const char* body,
                                            std::size_t length, bool zeroAllowed) {
    const std::size_t total = length + (sign ? 1 : 0);
    const std::size_t width = f.width > 0 ? static_cast<std::size_t>(f.width) : 0;
    const std::size_t pad = total < width ? width - total : 0;
    if (f.leftJustify) {
        if (sign) *p++ = sign;
        p = Put(p, body, length);
        return Fill(p, ' ', pad);
    }
    if (f.zeroPad && zeroAllowed) {
        if (sign) *p++ = sign;
        p = Fill(p, '0', pad);
        return Put(p, body, length);
    }
    p = Fill(p, ' ', pad);
    if (sign) *p++ = sign;
    return Put(p, body, length);
}

}  // namespace

std::size_t WriteNumber(char* out, const NumberFormat& f, double value) {
    const char conv = f.conversion;
    const int precision = f.precision < 0 ? 6 : f.precision;
    const bool fast = (conv == 'f' || conv == 'F' || conv == 'e' || conv == 'E' || conv == 'g' || conv == 'G') &&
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
            if (conv == 'f' || conv == 'F') start = FastFixed(magnitude, precision, bodyEnd);
            else if (conv == 'e' || conv == 'E') start = FastScientific(magnitude, precision, bodyEnd);
            else length = FastGeneral(magnitude, precision, body);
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
                r = std::to_chars(body, bodyEnd, magnitude, std::chars_format::scientific, precision);
            else
                r = std::to_chars(body, bodyEnd, magnitude, std::chars_format::general, precision == 0 ? 1 : precision);
            length = static_cast<std::size_t>(r.ptr - body);
            if (conv != 'f' && conv != 'F') length = WidenExponentInPlace(body, length, sizeof body);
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

void AppendNumber(std::string& out, const NumberFormat& f, double value) {
    char field[kNumberFieldCapacity];
    if (const std::size_t n = WriteNumber(field, f, value)) {
        out.append(field, n);
        return;
    }
    if (!f.prefix.empty()) out += f.prefix;
    const char conv = f.conversion;
    if (conv == 0) {
        if (!f.suffix.empty()) out += f.suffix;
        return;
    }
    if (IsIntConversion(conv)) {
        // the program never passes a double to "%d"; truncate, keeping the int range
        int v = std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : 0;
        out.erase(out.size() - f.prefix.size());
        AppendNumber(out, f, v);
        return;
    }
    AppendViaSnprintf(out, f, value);
    if (!f.suffix.empty()) out += f.suffix;
}

void AppendNumber(std::string& out, const NumberFormat& f, int value) {
    out += f.prefix;
    if (f.conversion == 0) {
        if (!f.suffix.empty()) out += f.suffix;
        return;
    }
    if (!IsIntConversion(f.conversion) || f.precision >= 0) {
        if (IsIntConversion(f.conversion)) {
            out += SnprintfOne(ConversionText(f, true, false), value);
            if (!f.suffix.empty()) out += f.suffix;
            return;
        }
        out.erase(out.size() - f.prefix.size());
        AppendNumber(out, f, static_cast<double>(value));
        return;
    }
    std::array<char, 16> buffer;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    char sign = value < 0 ? '-' : f.forceSign ? '+' : f.spaceSign ? ' ' : 0;
    const std::size_t length = static_cast<std::size_t>(r.ptr - buffer.data());
    // the field is the number with its sign, or the width when that is more
    const std::size_t at = out.size();
    out.resize(at + std::max<std::size_t>(length + (sign ? 1 : 0), f.width > 0 ? static_cast<std::size_t>(f.width) : 0));
    PutField(out.data() + at, f, sign, buffer.data(), length, true);
    if (!f.suffix.empty()) out += f.suffix;
}

std::string FormatNumber(std::string_view format, double value) {
    std::string out;
    AppendNumber(out, ParseNumberFormat(format), value);
    return out;
}

std::string FormatNumber(std::string_view format, int value) {
    std::string out;
    AppendNumber(out, ParseNumberFormat(format), value);
    return out;
}

std::string FormatNumberWithSnprintf(std::string_view format, double value) {
    NumberFormat f = ParseNumberFormat(format);
    std::string out = f.prefix;
    if (IsIntConversion(f.conversion)) {
        int v = std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : 0;
        out += SnprintfOne(ConversionText(f, true, false), v);
    } else if (f.conversion != 0) {
        std::string text = SnprintfOne(ConversionText(f, true, true), value);
        std::size_t natural = f.width > 0 ? SnprintfOne(ConversionText(f, false, true), value).size() : text.size();
        WidenExponent(text, f, natural);
        out += text;
    }
    if (!f.suffix.empty()) out += f.suffix;
    return out;
}

std::string FormatNumberWithSnprintf(std::string_view format, int value) {
    NumberFormat f = ParseNumberFormat(format);
    std::string out = f.prefix;
    if (f.conversion != 0) out += SnprintfOne(ConversionText(f, true, false), value);
    if (!f.suffix.empty()) out += f.suffix;
    return out;
}

const NumberFormat& FormatLg() {
    static const NumberFormat f = ParseNumberFormat("%lg");
    return f;
}
const NumberFormat& FormatLf() {
    static const NumberFormat f = ParseNumberFormat("%lf");
    return f;
}
const NumberFormat& FormatD() {
    static const NumberFormat f = ParseNumberFormat("%d");
    return f;
}
const NumberFormat& Format10_7lf() {
    static const NumberFormat f = ParseNumberFormat("%10.7lf");
    return f;
}
const NumberFormat& Format10_7le() {
    static const NumberFormat f = ParseNumberFormat("%10.7le");
    return f;
}
const NumberFormat& Format10_7lg() {
    static const NumberFormat f = ParseNumberFormat("%10.7lg");
    return f;
}

}  // namespace veskarin
