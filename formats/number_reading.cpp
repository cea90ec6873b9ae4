#include "formats/number_reading.h"

#include <locale.h>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace veskarin {

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The characters strtod can take into a number ("nan(...)" allows letters, digits and '_').
bool MayBelongToNumber(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '-' || c == '(' || c == ')' || c == '_';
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
        if (c == '0' && digitsAt + 1 < text.size() &&
            (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X'))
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
    constexpr std::uint64_t kMaxMagnitude =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    bool saturated = false;
    const std::uint64_t limit = kMaxMagnitude + (negative ? 1 : 0);
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (saturated) continue;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (limit - digit) / 10)
            saturated = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    std::int64_t value;
    if (saturated)
        value = negative ? std::numeric_limits<std::int64_t>::min()
                         : std::numeric_limits<std::int64_t>::max();
    else if (negative)
        value = static_cast<std::int64_t>(0 - magnitude);
    else
        value = static_cast<std::int64_t>(magnitude);
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace veskarin
