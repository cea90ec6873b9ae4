#pragma once
// The SITECHAN table names the station, channel, location and load date of the calibration
// files it lists; a file loaded without header is completed from it.

#include <sqltypes.h>

#include <optional>
#include <string>
#include <string_view>

#include "db/connection.h"
#include "formats/translate.h"

namespace veskarin {

struct SitechanRow {
    std::string station;
    std::string channel;
    std::optional<std::string> location;           // only when SITECHAN has LCODE
    std::optional<SQL_TIMESTAMP_STRUCT> loadDate;  // LDDATE when not NULL
};

// The first SITECHAN row whose CALIBFILE is `fileName` (the name without folder).  None when
// the table is missing, the query fails or finds nothing, or the name is longer than the 63
// characters the column's parameter holds (a cut name could match another file).  Nothing
// is reported.
std::optional<SitechanRow> LookupSitechan(const DbConnection& db, std::string_view fileName);

// The question "Выбор даты" asks when SITECHAN has a load date L and the file's time is T.
std::string SitechanDateQuestion(std::string_view loadDateText, std::string_view fileTimeText);
inline constexpr std::string_view kSitechanDateCaption = TrNoop("Выбор даты");

}  // namespace veskarin
