#pragma once
// The tables the program works on, checked after every connection: the database system is
// recognised, missing tables are created after asking, and an older CALIBRATION is brought
// to the current layout.  The check shows nothing itself: it asks its questions and tells
// each step's outcome through a SchemaDialogue (the window's boxes, the companion's answers
// and printed lines), in the order they arise.

#include <string>

#include "db/connection.h"
#include "formats/notice.h"

namespace veskarin {

// Whom the schema check asks and tells.
class SchemaDialogue {
public:
    virtual ~SchemaDialogue() = default;
    // A question of one or more lines (the program's name its caption): true for yes.
    virtual bool Confirm(const std::string& question) = 0;
    // The outcome of a step, as soon as it is known.
    virtual void Tell(const Notice& notice) = 0;
};

// The statement that creates CALIBRATION with its references and key in the kind's dialect.
std::string CalibrationStatement(DbmsKind kind);

// Reads SQL_DBMS_NAME and sets db.m_nDbmsKind; false when the name is not recognised.
bool DetectDbmsKind(DbConnection& db);
// True when the program can work with the database.
bool CheckSchema(DbConnection& db, SchemaDialogue& dialogue);

// The steps of the check: each adds its outcome (a success or the driver's refusal) to
// `notices`.
bool CreateSitechanTable(DbConnection& db, Notices& notices);
bool PrepareIdSensTable(DbConnection& db, bool create, Notices& notices);
bool CreateIdFreqTable(DbConnection& db, Notices& notices);
bool CreateCalibrationTable(DbConnection& db, Notices& notices);
// The statements below take only the program's own table, column and type names.
bool AddColumn(DbConnection& db, const char* table, const char* column, const char* type,
               Notices& notices);
bool ColumnTypeIs(DbConnection& db, const char* table, const char* column, const char* type);
bool ChangeColumnType(DbConnection& db, const char* table, const char* column, const char* type,
                      Notices& notices);

// The browser and the date editor narrow by station first, but CALIBRATION's key leads with
// the network and the location: without an index led by STA every list below a station is a
// scan of the whole table.  The check makes CALIBRATION_STA when no index of the table leads
// with STA (a rebuild drops it with the old table); false when it is missing and cannot be
// made.
bool StationIndexExists(const DbConnection& db);
bool CreateStationIndex(DbConnection& db);

// SQLite: rewrites the dates of CALIBRATION that are not in the driver's timestamp text form
// (a date-only '2001-02-03') in that form, so exact-start lookups find their rows.  The check
// runs it after every rebuild and connection.
bool NormaliseSqliteDates(DbConnection& db);

// Recreates CALIBRATION in the current layout through TMP_CALIBRATION, in one transaction;
// the outcome (done, refused, or why not) in order.
Notices RebuildCalibrationTable(DbConnection& db);

}  // namespace veskarin
