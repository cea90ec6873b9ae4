#pragma once
// Rows of CALIBRATION for the browser's tests, written through the program's own binding of
// timestamps so that every engine holds them in the form the program writes.

#include <optional>
#include <string>
#include <vector>

#include "browse/record_browser.h"
#include "db/statement.h"
#include "formats/timestamp.h"
#include "tests/db/test_databases.h"

namespace veskarin::test {

struct StoredRow {
    std::string network = "KQZ", station = "ARU", channel = "BHZ", location = "00";
    SQL_TIMESTAMP_STRUCT start = MakeTimestamp(2010, 1, 5);
    std::optional<SQL_TIMESTAMP_STRUCT> end;
    std::optional<std::string> sac = std::string("ZEROS 0|POLES 0|CONSTANT 1");
    std::optional<std::string> fap;
    std::optional<double> sens = 2.5;
    std::optional<int> idSens = 1;
    std::optional<double> freq = 1;
    std::optional<int> idFreq = 0;
};

class BrowseTest : public SchemaEngineTest {
protected:
    void Put(const StoredRow& r) {
        auto marker = [](bool given) { return given ? ",?" : ",NULL"; };
        Statement stmt(admin);
        const std::string sql =
            std::string("INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,"
                        "SENS,ID_SENS,FREQ,ID_FREQ,SAC,FAP,LDDATE) VALUES(?,?,?,?,?") +
            marker(r.end.has_value()) + marker(r.sens.has_value()) +
            marker(r.idSens.has_value()) + marker(r.freq.has_value()) +
            marker(r.idFreq.has_value()) + marker(r.sac.has_value()) +
            marker(r.fap.has_value()) + ",?)";
        ASSERT_TRUE(stmt.Prepare(sql)) << stmt.Diagnostic();
        SQLUSMALLINT n = 1;
        stmt.BindCode(n++, r.network);
        stmt.BindCode(n++, r.location);
        // Codes of eight characters are stored whole, as the columns allow.
        BindWideCode(stmt, n++, r.station);
        stmt.BindCode(n++, r.channel);
        stmt.BindTimestamp(n++, r.start);
        if (r.end) stmt.BindTimestamp(n++, *r.end);
        if (r.sens) stmt.BindDouble(n++, *r.sens);
        if (r.idSens) stmt.BindShort(n++, static_cast<SQLSMALLINT>(*r.idSens));
        if (r.freq) stmt.BindDouble(n++, *r.freq);
        if (r.idFreq) stmt.BindShort(n++, static_cast<SQLSMALLINT>(*r.idFreq));
        if (r.sac) stmt.BindResponseText(n++, *r.sac);
        if (r.fap) stmt.BindResponseText(n++, *r.fap);
        stmt.BindTimestamp(n++, MakeTimestamp(2020, 1, 1));
        ASSERT_TRUE(stmt.Execute()) << stmt.Diagnostic();
    }

    // Lets rows name unit codes the unit tables lack.
    void AllowUnknownUnits() {
        if (engine().kind == DBMS_POSTGRESQL) {
            Exec("ALTER TABLE CALIBRATION DROP CONSTRAINT IF EXISTS calibration_id_sens_fkey");
            Exec("ALTER TABLE CALIBRATION DROP CONSTRAINT IF EXISTS calibration_id_freq_fkey");
        } else if (engine().kind == DBMS_MYSQL) {
            Exec("SET FOREIGN_KEY_CHECKS=0");
        }
    }

    // The browser on plain controls, with the main window's members as values.
    PlainControls controls{BrowserSortedLists()};
    BrowserMemoryValues memory;
    RecordBrowser Browser() { return RecordBrowser(db, controls, memory.Refs()); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes.boxes) t.push_back(b.text);
        return t;
    }

    // The panel as one line per control, for comparing whole states.
    std::string Shown() const {
        return controls.Selected(IDC_NETWORK) + "|" + controls.Selected(IDC_STATION) + "|" +
               controls.Selected(IDC_CHANNEL) + "|" + controls.Selected(IDC_LOCATION) + "|" +
               controls.Selected(IDC_TIME);
    }

private:
    static void BindWideCode(Statement& stmt, SQLUSMALLINT n, const std::string& code) {
        if (code.size() <= 7) {
            stmt.BindCode(n, code);
            return;
        }
        stmt.BindUnitName(n, code);
    }
};

}  // namespace veskarin::test
