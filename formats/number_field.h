#pragma once
// The field of one written number: its sign, its text and the padding to the field width,
// put in place.  Shared by the decimal writer and the integer conversions of the C formats.
// Everything here has internal linkage, as it had when it lived in one file: each translation
// unit gets its own copy, inlined where the compiler finds it pays (PutField always, as it sits
// on the listing's path).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formats/c_format.h"

namespace veskarin::number_field {
namespace {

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
[[gnu::always_inline]] inline char* PutField(char* p, const NumberFormat& f, char sign,
                                             const char* body, std::size_t length,
                                             bool zeroAllowed) {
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
}  // namespace veskarin::number_field
