/*
 * Parses a printf-like format with one conversion into a NumberFormat and appends numbers written
 * by it. A double goes to the fast WriteNumber first and to snprintf when that declines; an int is
 * written directly unless a precision calls for snprintf. The two AppendNumber overloads hand over
 * to each other when the conversion does not suit the argument's type. Exponents get at least
 * three digits, whatever the C library writes, and the FormatNumberWithSnprintf functions produce
 * the same text by the plain route for comparison.
 */
#include "formats/c_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "formats/decimal_writer.h"
#include "formats/number_field.h"

namespace veskarin {

NumberFormat ParseNumberFormat(std::string_view format) {
    NumberFormat f;
    std::size_t i = 0;
    // Collects literal text with "%%" made "%", and returns true with `i` on the '%' that starts
    // the conversion, or false at the end of the text. "100%% of %d" gives the prefix "100% of ".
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
    // With no conversion the whole text is in the prefix, and conversion 0 tells the writers to
    // put out literal text alone.
    if (!literal(f.prefix)) {
        f.conversion = 0;
        return f;
    }
    ++i;  // the '%'
    for (; i < format.size(); ++i) {
        char c = format[i];
        if (c == '-')
            f.leftJustify = true;
        else if (c == '+')
            f.forceSign = true;
        else if (c == ' ')
            f.spaceSign = true;
        else if (c == '0')
            f.zeroPad = true;
        else if (c == '#')
            f.alternate = true;
        else
            break;
    }
    // The bound keeps the int from overflowing: the largest value reachable is 99999 * 10 + 9 =
    // 999999. The precision is bounded the same way.
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && f.width < 100000)
        f.width = f.width * 10 + (format[i++] - '0');
    if (i < format.size() && format[i] == '.') {
        ++i;
        // A "." without digits means precision 0, as in C; a negative precision means none was
        // given.
        f.precision = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && f.precision < 100000)
            f.precision = f.precision * 10 + (format[i++] - '0');
    }
    while (i < format.size() && (format[i] == 'l' || format[i] == 'h' || format[i] == 'L')) ++i;
    // The length letters were skipped, so "%lg" and "%g" parse alike. The conversion is 0 when the
    // text ends early.
    f.conversion = i < format.size() ? format[i++] : 0;
    std::string rest;
    // There is one argument, so a further single '%' is kept as literal text and not read as a
    // second conversion.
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

using number_field::PutField;

bool IsFloatConversion(char c) {
    return c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G' || c == 'a' ||
           c == 'A';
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
    // printf ignores the 'l' before a floating conversion. It is left out for an int argument,
    // where it would announce a long.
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
    // In "%a" output the last 'e' can be a hexadecimal digit, as in "0x1.ep+0"; no sign follows it
    // there, so the text is left alone.
    if (text[e + 1] != '+' && text[e + 1] != '-') return;
    std::size_t digits = 0;
    while (e + 2 + digits < text.size() && text[e + 2 + digits] >= '0' &&
           text[e + 2 + digits] <= '9')
        ++digits;
    if (digits == 0 || digits >= 3) return;
    std::size_t add = 3 - digits;
    // Writing 1.5 with "%10.2e" gives "  1.50e+00", whose natural length is 8, so the padding is
    // 2. One digit is added and one space removed, giving " 1.50e+000", still 10 wide.
    std::size_t padding = text.size() > naturalLength ? text.size() - naturalLength : 0;
    text.insert(e + 2, add, '0');
    std::size_t removable = add < padding ? add : padding;
    if (removable == 0) return;
    if (f.leftJustify) {
        text.erase(text.size() - removable);
    } else if (f.zeroPad) {
        // Padding zeros stand after the sign, so the sign is stepped over and kept.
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
    // snprintf returns the full length even when the buffer is too small. "%.300f" of 1e300 needs
    // 602 characters, so it is written again into a string of the exact size, plus one for the
    // null that the last resize drops.
    if (static_cast<std::size_t>(n) < buffer.size())
        return std::string(buffer.data(), static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), conversion.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

std::string SnprintfOne(const std::string& conversion, int value) {
    std::array<char, 128> buffer;
    int n = std::snprintf(buffer.data(), buffer.size(), conversion.c_str(), value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size())
        return std::string(buffer.data(), static_cast<std::size_t>(n));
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
    // Passing the text's own length makes the padding 0, so nothing is taken back here and the
    // width is applied below to the widened text.
    WidenExponent(text, bare, text.size());
    std::size_t width = static_cast<std::size_t>(f.width);
    if (text.size() < width) {
        std::size_t pad = width - text.size();
        // Infinity and NaN are padded with spaces even under the '0' flag, as C does.
        bool finite = std::isfinite(value);
        if (f.leftJustify) {
            text.append(pad, ' ');
        } else if (f.zeroPad && finite) {
            std::size_t at =
                (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) ? 1 : 0;
            // Zeros go between "0x" and the digits: "0x1p+0" at width 10 becomes "0x00001p+0".
            if (text.size() > at + 1 && text[at] == '0' &&
                (text[at + 1] == 'x' || text[at + 1] == 'X'))
                at += 2;
            text.insert(at, pad, '0');
        } else {
            text.insert(0, pad, ' ');
        }
    }
    out += text;
}

}  // namespace

void AppendNumber(std::string& out, const NumberFormat& f, double value) {
    char field[kNumberFieldCapacity];
    // A length of 0 means the writer did not take the number. Otherwise the field is complete,
    // prefix and suffix included, since nothing more is appended.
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
    // The open limits allow for truncation: 2147483647.9 still gives 2147483647, while
    // 2147483648.0, infinity and NaN give 0. Converting those directly would be undefined.
    if (IsIntConversion(conv)) {
        // the program never passes a double to "%d"; truncate, keeping the int range
        int v = std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0
                    ? static_cast<int>(value)
                    : 0;
        // The int overload appends the prefix itself, so the one added above is taken off first.
        // The hand-over cannot loop, because that overload returns here only for conversions other
        // than 'd' and 'i'.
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
    // A precision sets the least number of digits, so "%.5d" writes 42 as 00042, and it cancels
    // zero padding. snprintf handles both rules.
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
    // Negating in unsigned arithmetic is defined for the smallest int too, giving 2147483648,
    // where -value would overflow.
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    char sign = value < 0 ? '-' : f.forceSign ? '+' : f.spaceSign ? ' ' : 0;
    const std::size_t length = static_cast<std::size_t>(r.ptr - buffer.data());
    // the field is the number with its sign, or the width when that is more
    const std::size_t at = out.size();
    // PutField fills room that already exists, so the size has to be settled first. For "%5d" and
    // -42 the two digits and the sign make 3, and the width raises it to 5.
    out.resize(at + std::max<std::size_t>(length + (sign ? 1 : 0),
                                          f.width > 0 ? static_cast<std::size_t>(f.width) : 0));
    PutField(out.data() + at, f, sign, buffer.data(), length, true);
    if (!f.suffix.empty()) out += f.suffix;
}

// The format is parsed anew on each call. For many numbers, parse it once and use AppendNumber.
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

// The reference of the decimal writer (WriteNumber, formats/decimal_writer.cpp), which must
// equal it; NumberFormatting.FastWriterEqualsSnprintf in tests/core/numbers_test.cpp compares them.
std::string FormatNumberWithSnprintf(std::string_view format, double value) {
    NumberFormat f = ParseNumberFormat(format);
    std::string out = f.prefix;
    if (IsIntConversion(f.conversion)) {
        int v = std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0
                    ? static_cast<int>(value)
                    : 0;
        out += SnprintfOne(ConversionText(f, true, false), v);
    } else if (f.conversion != 0) {
        std::string text = SnprintfOne(ConversionText(f, true, true), value);
        // The C library has padded the text here, so a second run without the width tells
        // WidenExponent how much of it is padding.
        std::size_t natural =
            f.width > 0 ? SnprintfOne(ConversionText(f, false, true), value).size() : text.size();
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

// Parsed at the first call and kept for the life of the program, as are the formats below, so the
// reference may be held.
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
// The width is a minimum and cuts nothing: 1234.5 comes out as "1234.5000000", 12 characters.
const NumberFormat& Format10_7lf() {
    static const NumberFormat f = ParseNumberFormat("%10.7lf");
    return f;
}
// A finite number takes at least 14 characters, as in "1.5000000e+000", so the width of 10 pads
// only infinity and NaN.
const NumberFormat& Format10_7le() {
    static const NumberFormat f = ParseNumberFormat("%10.7le");
    return f;
}
const NumberFormat& Format10_7lg() {
    static const NumberFormat f = ParseNumberFormat("%10.7lg");
    return f;
}

}  // namespace veskarin
