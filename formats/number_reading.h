#pragma once
// Numbers as the program reads them.
//
// Reading is lenient, as the C library's atof and atoi read: leading blanks are skipped, the
// longest valid prefix is taken, trailing text is ignored and text that is no number reads as 0.
// The reading never depends on the process locale (the window layer may set one).

#include <string_view>

namespace veskarin {

// The number at the front of text, as atof reads it (decimal and hexadecimal forms, "inf",
// "nan"; out-of-range values become infinities or zero as strtod makes them).
double LenientAtof(std::string_view text);

// The integer at the front of text, as this C library's atoi reads it: strtol's saturation at
// the 64-bit range, then truncation to int.
int LenientAtoi(std::string_view text);

}  // namespace veskarin
