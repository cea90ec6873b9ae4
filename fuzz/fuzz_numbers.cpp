// The fast number writer against snprintf, and the lenient reader against strtod, on values
// and texts from the input.
#include <locale.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/c_format.h"
#include "formats/number_reading.h"

// The two checks share the input: byte 0 picks the format and bytes 1 to 8 are the double, while
// the readers take the whole input, those bytes included, as text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veskarin;
    static const char* const kFormats[] = {"%lg",   "%lf",  "%10.7lf", "%10.7le",  "%10.7lg",
                                           "%f",    "%.0e", "%.17g",   "%+-12.3e", "%012.4g",
                                           "% .1f", "%.3E", "%G"};
    if (size >= 9) {
        double v;
        std::memcpy(&v, data + 1, sizeof v);
        const char* format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
        if (FormatNumber(format, v) != FormatNumberWithSnprintf(format, v)) __builtin_trap();
    }
    // An explicit "C" locale, made once for the process, keeps the decimal point of the expected
    // value independent of the current locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double expected = strtod_l(text.c_str(), nullptr, c);
    const double got = LenientAtof(text);
    // NaNs need only match as NaNs, since their payload bits may differ; other values are compared
    // by bits, so 0.0 against -0.0 is a mismatch.
    if (std::isnan(expected) ? !std::isnan(got) : std::memcmp(&expected, &got, sizeof got) != 0)
        __builtin_trap();
    if (LenientAtoi(text) != std::atoi(text.c_str())) __builtin_trap();
    return 0;
}
