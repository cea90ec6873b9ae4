#include "formats/c_format.h"
#include "formats/decimal_writer.h"
#include "formats/number_reading.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace veskarin {
namespace {

struct FormatCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(NumberFormatting, WritesThreeDigitExponentsWithinTheFieldWidth) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    const FormatCase cases[] = {
        {"%10.7lg", 1e-5, "    1e-005"},
        {"%lg", 5e15, "5e+015"},
        {"%lg", 1e18 / 300, "3.33333e+015"},
        {"%10.7le", 1234.567, "1.2345670e+003"},
        {"%10.7le", 1e100, "1.0000000e+100"},
        {"%10.7le", -2.5e-300, "-2.5000000e-300"},
        {"%10.7lf", 0.01, " 0.0100000"},
        {"%10.7lf", 19.9, "19.9000000"},
        {"%10.7lg", 1.0, "         1"},
        {"%10.7lg", 122491250000000.0, "1.224912e+014"},  // exact tie, to even
        {"%10.7lg", 122491350000000.0, "1.224914e+014"},
        {"%lg", 0.0001, "0.0001"},
        {"%lg", 0.00001, "1e-005"},
        {"%lg", 999999.5, "1e+006"},  // rounds up into the next decade
        {"%lg", 123456.0, "123456"},
        {"%lg", -0.0, "-0"},
        {"%lf", 2.5, "2.500000"},
        {"%f", -1e-7, "-0.000000"},
        {"%lg", inf, "inf"},
        {"%10.7lg", -inf, "      -inf"},
        {"%10.7le", nan, "       nan"},
        {"%lg", -nan, "-nan"},
        {"%-12.3e", 1.5, "1.500e+000  "},
        {"%012.3e", -1.5, "-01.500e+000"},
        {"%013.3e", -1.5, "-001.500e+000"},
        {"% .5g", 1e-99, " 1e-099"},
        {"% 8.1e", 1.0, " 1.0e+000"},
        {"%+.2e", 3.0, "+3.00e+000"},
        {"%10.7lf  ", 1.0, " 1.0000000  "},
        {"%d", 1234.9, "1234"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(FormatNumber(c.format, c.value), c.expected);
        EXPECT_EQ(FormatNumberWithSnprintf(c.format, c.value), c.expected);
    }
    // the routes outside the fast writer: a very wide field, a long precision, '#', hexadecimal
    for (const char* f : {"%400.3f", "%.45f", "%#.3g", "%#10.7lg", "%a", "%.60e", "%-380.2e|"})
        for (double v : {1.5, -2.5e-12, 1e300, 0.0, 5e-324})
            EXPECT_EQ(FormatNumber(f, v), FormatNumberWithSnprintf(f, v)) << f << " " << v;
    EXPECT_EQ(FormatNumber("%#.3g", 1e-5), "1.00e-005");
    EXPECT_EQ(FormatNumber("%d", 1234), "1234");
    EXPECT_EQ(FormatNumber("%5d", -12), "  -12");
    EXPECT_EQ(FormatNumber("%-5d|", 7), "7    |");
    EXPECT_EQ(FormatNumber("%d", std::numeric_limits<int>::min()), "-2147483648");
}

// The decimal writer, the fast path, must give exactly the text of its reference, the C
// library's, for every value: random bit patterns (subnormals, NaNs and infinities among them),
// decimal values with exact ties, powers of ten and their neighbours, and values that round up
// into the next decade.
TEST(NumberFormatting, FastWriterEqualsSnprintf) {
    const std::vector<std::string> formats = {
        "%lg",   "%lf",  "%10.7lf", "%10.7le", "%10.7lg", "%f",    "%e",   "%.0e",   "%.0f",
        "%.17g", "%.1g", "%+10.3e", "%-10.3g", "%010.3e", "% .5g", "%.0g", "%12.9G", "%.3E"};
    std::vector<NumberFormat> parsed;
    for (const auto& f : formats) parsed.push_back(ParseNumberFormat(f));

    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest()};
    for (int e = -320; e <= 308; ++e) {
        double p = std::pow(10.0, e);
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(std::nextafter(p, std::numeric_limits<double>::infinity()));
        values.push_back(-p);
        for (double m : {9.9999995, 9.99999949, 9.999995, 9.5, 0.5, 0.05, 1.25, 1.35, 2.675, 0.95})
            values.push_back(m * p);
    }
    std::mt19937_64 rng(20260318);
    std::uniform_int_distribution<int> exponent(-20, 20);
    std::uniform_int_distribution<std::int64_t> mantissa(0, 99999999);
    // the nearest doubles to halfway points of the listing's last digit (seventh decimal,
    // eighth significant digit) and their neighbours: where a rounded product can mislead
    std::uniform_int_distribution<std::int64_t> eightDigits(10000000, 99999999);
    for (int i = 0; i < 5000; ++i) {
        const double halfway[] = {
            (static_cast<double>(mantissa(rng)) + 0.5) / 1e7,
            (static_cast<double>(eightDigits(rng)) + 0.5) * std::pow(10.0, exponent(rng) - 7)};
        for (double h : halfway) {
            values.push_back(h);
            values.push_back(std::nextafter(h, 0.0));
            values.push_back(std::nextafter(h, 1e300));
        }
    }
    const std::size_t kRandom = 1000000;
    for (std::size_t i = 0; i < kRandom; ++i) {
        switch (i % 4) {
        case 0: values.push_back(std::bit_cast<double>(rng())); break;
        case 1:  // short decimals, often exact ties at the written precision
            values.push_back(static_cast<double>(mantissa(rng)) * std::pow(10.0, exponent(rng)));
            break;
        case 2: values.push_back(static_cast<double>(mantissa(rng) * 5) / 1000.0); break;
        default:
            values.push_back(std::ldexp(static_cast<double>(rng() >> 11), exponent(rng) * 3 - 53));
            break;
        }
    }
    std::size_t mismatches = 0;
    std::string fast;
    char field[kNumberFieldCapacity];
    for (std::size_t i = 0; i < values.size(); ++i) {
        // every edge value in every format; each random one in one format
        std::size_t first = i < values.size() - kRandom ? 0 : (i * 7) % formats.size();
        std::size_t last = i < values.size() - kRandom ? formats.size() : first + 1;
        for (std::size_t k = first; k < last; ++k) {
            std::size_t f = k % formats.size();
            // fixed notation of huge values costs the C library microseconds each; the edge
            // values cover it, the random ones take the exponent forms instead
            if (first != 0 && std::fabs(values[i]) > 1e30 &&
                formats[f].find('f') != std::string::npos)
                f = 3;
            // the writer itself, as the listing calls it: it must take every one of these
            // formats, not leave it to the snprintf route
            const std::size_t n = WriteNumber(field, parsed[f], values[i]);
            fast.assign(field, n);
            std::string slow = FormatNumberWithSnprintf(formats[f], values[i]);
            if ((n == 0 || fast != slow) && ++mismatches < 10)
                ADD_FAILURE() << formats[f] << " of " << std::hexfloat << values[i] << ": fast \""
                              << fast << "\", snprintf \"" << slow << "\"";
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(NumberFormatting, IntegersEqualSnprintf) {
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        int v = static_cast<int>(rng());
        for (const char* f : {"%d", "%5d", "%-4d", "%+d"})
            ASSERT_EQ(FormatNumber(f, v), FormatNumberWithSnprintf(f, v));
    }
}

struct ReadCase {
    const char* text;
    double value;
};

TEST(LenientReading, ReadsAsAtofDoes) {
    // clang-format off
    const ReadCase cases[] = {
        {"  1.5xyz", 1.5}, {"abc", 0.0}, {"", 0.0}, {"-", 0.0}, {".", 0.0}, {"+2", 2.0},
        {"1e5", 1e5}, {"1e", 1.0}, {"1e+", 1.0}, {".5", 0.5}, {"-.5e1", -5.0}, {"0x10", 16.0},
        {"1e999", std::numeric_limits<double>::infinity()}, {"-1e999", -std::numeric_limits<double>::infinity()},
        {"1e-999", 0.0}, {"\t\n 7", 7.0}, {"3,5", 3.0}, {"2.0e+09", 2e9},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LenientAtof(c.text), c.value);
    }
    EXPECT_TRUE(std::isnan(LenientAtof("nan")));
    EXPECT_TRUE(std::signbit(LenientAtof("-nan")));
    EXPECT_EQ(LenientAtoi(" 42abc"), 42);
    EXPECT_EQ(LenientAtoi("-5"), -5);
    EXPECT_EQ(LenientAtoi("2000000000"), 2000000000);
    EXPECT_EQ(LenientAtoi("x1"), 0);
    EXPECT_EQ(LenientAtoi("3.9"), 3);
}

// Random short texts from the characters numbers are made of, against the C library itself.
TEST(LenientReading, EqualsTheCLibraryOnRandomTexts) {
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string alphabet = "0123456789012345678901234567890123456789+-.eE xXinfaINFAN()_\t";
    std::mt19937 rng(11);
    for (int i = 0; i < 200000; ++i) {
        std::string s;
        int n = static_cast<int>(rng() % 24);
        for (int k = 0; k < n; ++k) s += alphabet[rng() % alphabet.size()];
        double expected = strtod_l(s.c_str(), nullptr, c);
        double got = LenientAtof(s);
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(got)) << s;
            ASSERT_EQ(std::signbit(got), std::signbit(expected)) << s;
        } else {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                << '"' << s << '"';
        }
        ASSERT_EQ(LenientAtoi(s), std::atoi(s.c_str())) << s;
    }
    for (const char* s : {"99999999999", "-99999999999", "99999999999999999999999",
                          "-9223372036854775808", "9223372036854775807", "4294967297"})
        EXPECT_EQ(LenientAtoi(s), std::atoi(s)) << s;
    freelocale(c);
}

}  // namespace
}  // namespace veskarin
