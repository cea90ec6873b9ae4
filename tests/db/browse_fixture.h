#pragma once
// Rows of CALIBRATION for the browser's tests, written through the program's own binding of
// values so that every engine holds them in the form the program writes.

#include <optional>
#include <string>
#include <vector>

#include "boxes/message_box.h"
#include "browse/record_browser.h"
#include "db/statement.h"
#include "formats/timestamp.h"
#include "tests/db/test_databases.h"
#include "tests/support/calibration_row.h"

namespace veskarin::test {

// A row of a channel the browser shows, with a SAC text, units and a load date.
struct StoredRow : CalibrationRow {
    StoredRow()
        : CalibrationRow{.network = "KQZ",
                         .location = "00",
                         .station = "ARU",
                         .channel = "BHZ",
                         .start = MakeTimestamp(2010, 1, 5),
                         .sens = 2.5,
                         .idSens = 1,
                         .freq = 1.0,
                         .idFreq = 0,
                         .sac = "ZEROS 0|POLES 0|CONSTANT 1",
                         .loadDate = MakeTimestamp(2020, 1, 1)} {}
};

class BrowseTest : public SchemaEngineTest {
protected:
    void Put(const StoredRow& r) {
        std::string error;
        ASSERT_TRUE(PutCalibrationRow(admin, r, error)) << error;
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

    // The browser's remembered selection and state, as the panel keeps them.
    BrowserMemory memory;
    BrowserView view;
    // One step of the browser; its notices are shown as the window shows them.
    void Step(BrowserStep step) { ShowNotices(boxes, Browse(db, step, memory, view)); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes.boxes) t.push_back(b.text);
        return t;
    }

    // The selections as one line, for comparing whole states.
    std::string Shown() const {
        return view.network.Selected() + "|" + view.station.Selected() + "|" +
               view.channel.Selected() + "|" + view.location.Selected() + "|" +
               view.interval.Selected();
    }
};

}  // namespace veskarin::test
