#pragma once
// The exact decimal writer: the floating conversions of a C format (formats/c_format.h) written
// straight into a buffer, with the digits the C library would write, by integer arithmetic
// where the value allows and by std::to_chars elsewhere.  The listing's lines are written
// here, two numbers a line.

#include <cstddef>

#include "formats/c_format.h"

namespace veskarin {

// The room WriteNumber needs.
inline constexpr std::size_t kNumberFieldCapacity = 512;

// Writes value by format (a floating conversion) into out, which holds kNumberFieldCapacity
// characters, and returns the length; 0 when this format needs the slower route of
// AppendNumber (integer conversions, '#', a precision above 40, a very wide field).
std::size_t WriteNumber(char* out, const NumberFormat& format, double value);

}  // namespace veskarin
