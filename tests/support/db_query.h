#pragma once
// Reading one number back from a database, for tests and benchmarks that check what a
// program wrote (a row count, a session number).  The program itself never needs it.

#include <string_view>

#include "db/connection.h"

namespace veskarin::test {

// Runs one statement without parameters (COUNT(*) and such) and reads the first column of
// its first row.  False when it fails, finds no row or reads NULL.
bool QueryLong(const DbConnection& db, std::string_view sql, long& value);

}  // namespace veskarin::test
