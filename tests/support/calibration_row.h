#pragma once
// Rows of CALIBRATION as tests and benchmarks set them up, written through the program's own
// binding of values so that every engine holds them in the form the program writes.

#include <sql.h>

#include <optional>
#include <string>

#include "db/connection.h"

namespace veskarin::test {

// A column left empty is written as NULL.
struct CalibrationRow {
    std::string network{}, location{}, station{}, channel{};
    SQL_TIMESTAMP_STRUCT start{};
    std::optional<SQL_TIMESTAMP_STRUCT> end{};
    std::optional<double> sens{};
    std::optional<int> idSens{};
    std::optional<double> freq{};
    std::optional<int> idFreq{};
    std::optional<std::string> sac{}, fap{};
    std::optional<SQL_TIMESTAMP_STRUCT> loadDate{};
};

// Inserts `row`; false with the driver's message in `error`.  Codes of eight characters are
// stored whole, as the columns allow.
bool PutCalibrationRow(const DbConnection& db, const CalibrationRow& row, std::string& error);

}  // namespace veskarin::test
