#pragma once
// Storing a response as a row of CALIBRATION with its validity interval.  The window and the
// command-line companion both store through these functions, so the interval rules are
// written once.  Messages go to the connection's message boxes.

#include <sqltypes.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "formats/file_format.h"

namespace veskarin {

// The four codes of a row, each at most 7 characters.
struct ChannelCodes {
    std::string network;
    std::string station;
    std::string channel;
    std::string location;
    bool operator==(const ChannelCodes&) const = default;
};

// Codes as the edits give them, cut to 7 characters; an empty network becomes "KQZ" and an
// empty location "??".
ChannelCodes StoredCodes(std::string_view network, std::string_view station,
                         std::string_view channel, std::string_view location);

// Unit codes of the row by the texts of the unit lists alone.
SQLSMALLINT SensUnitCode(std::string_view calibUnitsText);  // 1, 2, otherwise 0
SQLSMALLINT FreqUnitCode(std::string_view freqUnitsText);   // 1 for "rad/sec", otherwise 0

// Everything a stored row receives besides its interval.
struct ResponseRow {
    ChannelCodes codes;
    double sens = 0;           // 1e9 / CALIB
    SQLSMALLINT sensUnit = 0;  // ID_SENS
    double freq = 0;           // FREQ as typed
    SQLSMALLINT freqUnit = 0;  // ID_FREQ
    std::string text;          // the panel text, CR LF line ends
    bool sac = true;           // SAC column (else FAP)
};

// The start and, when the interval has one, the end.
struct StoredInterval {
    SQL_TIMESTAMP_STRUCT start{};
    std::optional<SQL_TIMESTAMP_STRUCT> end;
};

// The interval of a time text ("start" or "start / end"), read as at most 41 characters.
StoredInterval IntervalFromTimeText(std::string_view timeText);

enum class ExistingRows { None, Some, QueryFailed };

// Whether rows exist for the four codes; a failing query is reported ("Неизвестная ошибка").
ExistingRows QueryExistingRows(DbConnection& db, const ChannelCodes& codes);

// Inserts the row at once, under the channel's lock, and reports the outcome under the
// caption "Запись информации в базу данных".  False when nothing was written.
bool InsertResponseRow(DbConnection& db, const ResponseRow& row, const StoredInterval& interval);

enum class FirstRow { Inserted, RowsExist, Failed };

// The insert of the row in one unit with the channel's lock; with `onlyWhenNone` the same unit
// first asks whether the channel has rows and, when it has, inserts nothing (RowsExist, no
// message).  A failing existence query is reported under "Неизвестная ошибка", a failing
// insert under "Запись информации в базу данных"; the success message follows the commit.
FirstRow InsertFirstRow(DbConnection& db, const ResponseRow& row, const StoredInterval& interval,
                        bool onlyWhenNone);

// The entries of the interval list, latest start first; a failing query is reported.
std::vector<std::string> IntervalEntries(DbConnection& db, const ChannelCodes& codes);

// The STARTDATE and ENDDATE edit texts for a selected entry of the interval list.
struct IntervalEdits {
    std::string start;
    std::string end;
};
IntervalEdits EditsForIntervalEntry(std::string_view entry);

// What one interval write did.
struct IntervalWriteResult {
    bool ok = false;
    bool filled = false;  // the text went into an existing row; nothing else changed
    long deleted = 0;     // rows the new interval covered
    long closed = 0;      // earlier rows whose end became the new start
};

// The write over existing rows, in one transaction holding the channel's lock: fill a row of
// that start whose text of this family is missing, or delete the rows the new interval
// covers, close the earlier ones that reach into it and insert the new row.  The first
// statement that fails (or cannot be allocated, or has its text cut) stops the write;
// everything is then rolled back and that statement's error is shown (a lock not granted in
// time as a busy database).  "Запись прошла успешно!" is shown once, after the commit succeeded.  Autocommit is
// on again on every way out.  `startText` and `endText` are the dialog's edits; an empty
// end means an interval without end.
IntervalWriteResult WriteInterval(DbConnection& db, const ResponseRow& row,
                                  std::string_view startText, std::string_view endText);

// ---- the whole command ----------------------------------------------------------------------

// The right panel's texts as the store reads them.
struct PanelValues {
    std::string network, station, channel, location;
    std::string time;        // "start" or "start / end"
    std::string calib;       // CALIB: SENS is 1e9 divided by it
    std::string freq;        // FREQ (CALPER)
    std::string calibUnits;  // the CALIB_UNITS list's text
    std::string freqUnits;   // the FREQ_UNITS list's text
    std::string text;        // the response, CR LF line ends
    FileFormat fileFormat = FileFormat::Sac;  // or a FAP family
};

enum class StoreStep {
    Refused,    // station, channel or time missing: said so; nothing written
    Failed,     // a query or the write failed (reported), or no connection
    Cancelled,  // the interval was not chosen
    Inserted,   // the first row of the channel
    Written,    // the interval write over existing rows ran
};

struct StoreOutcome {
    StoreStep step = StoreStep::Failed;
    ChannelCodes codes;           // the codes used, defaults included
    IntervalWriteResult written;  // for Written
};

// Over existing rows: chooses the interval and runs WriteInterval (the window's interval
// dialog, or the companion's option); none when cancelled.
using IntervalChoice =
    std::function<std::optional<IntervalWriteResult>(const ResponseRow&, const StoredInterval&)>;

// Storing the panel: the required fields, the defaults, the existing rows, then the direct
// insert or the interval choice.
StoreOutcome StoreResponse(DbConnection& db, const PanelValues& panel,
                           const IntervalChoice& choose);

// The interval over existing rows chosen without asking (the companion's): the start and
// end texts, an empty end for an interval without end.
using IntervalProposal =
    std::function<std::pair<std::string, std::string>(const ResponseRow&, const StoredInterval&)>;

// StoreResponse with the interval proposed beforehand: the existence query and the first
// row's insert or the interval write run as one locked unit, with the same boxes.
StoreOutcome StoreResponseAtOnce(DbConnection& db, const PanelValues& panel,
                                 const IntervalProposal& propose);

// Several panels of one channel (a file's epochs) stored as StoreResponseAtOnce stores each,
// one after another, but in a single locked unit: the same rows, boxes and outcomes, with one
// lock and one commit for them all.  Returns the outcomes of the first panels it settled and
// leaves the rest to the caller, who stores them one by one: all of them once the unit
// committed; only the first when the unit failed before that panel's rows were known (its
// failure shown as its own unit would have shown it); none, with nothing written or shown,
// when the panels are fewer than two, not of one channel, one lacks its station, channel or
// time, or the unit failed later.
std::vector<StoreOutcome> StoreChannelAtOnce(DbConnection& db, std::span<const PanelValues> panels,
                                             const IntervalProposal& propose);

// Panels of several channels (a file's stations) stored as StoreResponseAtOnce stores each,
// one after another, in a single unit holding every channel's lock: the same rows, boxes and
// outcomes.  All the outcomes once the unit committed; none, with nothing written or shown,
// when the panels are fewer than two, one lacks its station, channel or time, the server is
// MySQL (which may hold only one named lock a session), or the unit failed (a lock
// included): the caller then stores them as before, a channel at a time.
std::vector<StoreOutcome> StoreChannelsAtOnce(DbConnection& db, std::span<const PanelValues> panels,
                                              const IntervalProposal& propose);

}  // namespace veskarin
