#include "tests/support/calibration_row.h"

#include <vector>

#include "db/statement.h"

namespace veskarin::test {

bool PutCalibrationRow(const DbConnection& db, const CalibrationRow& r, std::string& error) {
    auto code = [](const std::string& c) { return c.size() <= 7 ? Code(c) : UnitName(c); };
    std::string columns = "NETWORK,LOCATION,STA,CHAN,STARTDATE", markers = "?,?,?,?,?";
    std::vector<Param> values{code(r.network), code(r.location), code(r.station), code(r.channel),
                              Timestamp(r.start)};
    auto add = [&](const char* column, Param value) {
        columns += std::string(",") + column;
        markers += ",?";
        values.push_back(std::move(value));
    };
    if (r.end) add("ENDDATE", Timestamp(*r.end));
    if (r.sens) add("SENS", Double(*r.sens));
    if (r.idSens) add("ID_SENS", Short(static_cast<SQLSMALLINT>(*r.idSens)));
    if (r.freq) add("FREQ", Double(*r.freq));
    if (r.idFreq) add("ID_FREQ", Short(static_cast<SQLSMALLINT>(*r.idFreq)));
    if (r.sac) add("SAC", ResponseText(*r.sac));
    if (r.fap) add("FAP", ResponseText(*r.fap));
    if (r.loadDate) add("LDDATE", Timestamp(*r.loadDate));
    Statement stmt(db);
    if (stmt.Run("INSERT INTO CALIBRATION(" + columns + ") VALUES(" + markers + ")", values))
        return true;
    error = stmt.Diagnostic();
    return false;
}

}  // namespace veskarin::test
