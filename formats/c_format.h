#pragma once
// Numbers written by C formats.
//
// Writing applies a C format ("%lg", "%lf", "%d", "%10.7lf", "%10.7le", "%10.7lg", "%f", ...)
// and widens every exponent to at least three digits, as the program's first platform wrote
// them: 1.2345678e+003, 5e+015.  The field width applies to the text with its widened exponent,
// so "%10.7lg" of 1e-5 is "    1e-005" (ten characters).  Infinities and undefined values are
// written as this C library writes them ("inf", "-inf", "nan", "-nan").  Every number text the
// program writes goes through these functions; the floating conversions mostly go through the
// exact decimal writer (formats/decimal_writer.h).

#include <string>
#include <string_view>

namespace veskarin {

// One parsed C format: literal text before and after one conversion.
struct NumberFormat {
    std::string prefix;        // literal text before the conversion ("%%" already reduced to "%")
    std::string suffix;        // literal text after it
    char conversion = 'g';     // d i f F e E g G (a A are handed to the C library)
    bool leftJustify = false;  // '-'
    bool forceSign = false;    // '+'
    bool spaceSign = false;    // ' '
    bool zeroPad = false;      // '0'
    bool alternate = false;    // '#'
    int width = 0;             // minimum field width, 0 for none
    int precision = -1;        // -1 when the format gives none
};

// Parses a format holding exactly one conversion ("%10.7le  " has the suffix "  ").  Length
// modifiers (l, h, L) are accepted and ignored.  A text without a conversion gives a format
// that writes only its literal text.
NumberFormat ParseNumberFormat(std::string_view format);

// Appends value written by format to out.  For an integer conversion the value is truncated
// to int first.
void AppendNumber(std::string& out, const NumberFormat& format, double value);
void AppendNumber(std::string& out, const NumberFormat& format, int value);

// Convenience forms that parse the format on each call.
std::string FormatNumber(std::string_view format, double value);
std::string FormatNumber(std::string_view format, int value);

// The same text made with the C library's snprintf and a widening pass over its result.
// Slow; the decimal writer is checked against it.
std::string FormatNumberWithSnprintf(std::string_view format, double value);
std::string FormatNumberWithSnprintf(std::string_view format, int value);

// Often used formats, parsed once.
const NumberFormat& FormatLg();      // "%lg"
const NumberFormat& FormatLf();      // "%lf"
const NumberFormat& FormatD();       // "%d"
const NumberFormat& Format10_7lf();  // "%10.7lf"
const NumberFormat& Format10_7le();  // "%10.7le"
const NumberFormat& Format10_7lg();  // "%10.7lg"

}  // namespace veskarin
