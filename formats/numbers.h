#pragma once
// Numbers as the program reads and writes them, all at once: lenient reading
// (formats/number_reading.h), the C formats with three-digit exponents (formats/c_format.h)
// and the exact decimal writer (formats/decimal_writer.h).  New code includes the one it uses.

#include "formats/c_format.h"
#include "formats/decimal_writer.h"
#include "formats/number_reading.h"
