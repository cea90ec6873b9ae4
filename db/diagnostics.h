#pragma once
// The driver's own words for a failure: the message text of the first diagnostic record.

#include <sql.h>

#include <string>

namespace veskarin {

// Message text of diagnostic record 1 of `handle` (of type `handleType`), at most 1023
// characters; empty when the driver has none.
std::string DiagnosticText(SQLSMALLINT handleType, SQLHANDLE handle);

}  // namespace veskarin
