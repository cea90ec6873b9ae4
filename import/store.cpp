#include "import/store.h"

#include <sql.h>
#include <sqlext.h>

#include "db/channel_lock.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "formats/file_header.h"
#include "formats/number_reading.h"
#include "formats/stored_form.h"
#include "formats/timestamp.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

constexpr std::size_t kCodeLength = 7;
constexpr std::size_t kTimeTextLength = 41;
constexpr const char* kUnknownError = TrNoop("Неизвестная ошибка");
constexpr const char* kWriteFailed = TrNoop("При попытке записи в базу произошла ошибка:");
constexpr const char* kWriteDone = TrNoop("Запись прошла успешно!");
constexpr const char* kDirectCaption = TrNoop("Запись информации в базу данных");
constexpr const char* kIntervalCaption = TrNoop("Запись информации в базу");

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

// The insert of a new row: the text column by family, the end as a marker or NULL.
const char* InsertStatement(bool sac, bool withEnd) {
    if (sac)
        return withEnd ? "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,"
                         "SENS,ID_SENS,FREQ,ID_FREQ,SAC,LDDATE) VALUES(?,?,?,?,?,?,?,?,?,?,?,?);"
                       : "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,"
                         "SENS,ID_SENS,FREQ,ID_FREQ,SAC,LDDATE) VALUES(?,?,?,?,?,NULL,?,?,?,?,?,"
                         "?);";
    return withEnd ? "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,"
                     "ID_SENS,FREQ,ID_FREQ,FAP,LDDATE) VALUES(?,?,?,?,?,?,?,?,?,?,?,?);"
                   : "INSERT INTO CALIBRATION(NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE,SENS,"
                     "ID_SENS,FREQ,ID_FREQ,FAP,LDDATE) VALUES(?,?,?,?,?,NULL,?,?,?,?,?,?);";
}

// The values of the insert of `row`, in the order of InsertStatement's parameters.
std::vector<Param> InsertValues(const ResponseRow& row, const StoredInterval& interval,
                                const SQL_TIMESTAMP_STRUCT& loadDate) {
    const ChannelCodes& c = row.codes;
    std::vector<Param> values{Code(c.network), Code(c.location), Code(c.station),
                              Code(c.channel), Timestamp(interval.start)};
    if (interval.end) values.push_back(Timestamp(*interval.end));
    values.push_back(Double(row.sens));
    values.push_back(Short(row.sensUnit));
    values.push_back(Double(row.freq));
    values.push_back(Short(row.freqUnit));
    values.push_back(ResponseText(ToStoredForm(row.text)));
    values.push_back(Timestamp(loadDate));
    return values;
}

}  // namespace

ChannelCodes StoredCodes(std::string_view network, std::string_view station,
                         std::string_view channel, std::string_view location) {
    ChannelCodes c{Cut(network, kCodeLength), Cut(station, kCodeLength),
                   Cut(channel, kCodeLength), Cut(location, kCodeLength)};
    if (c.network.empty()) c.network = "KQZ";
    if (c.location.empty()) c.location = "??";
    return c;
}

SQLSMALLINT SensUnitCode(std::string_view calibUnitsText) {
    if (calibUnitsText == "nm/counts*sec") return 1;
    if (calibUnitsText == "nm/counts*sec**2") return 2;
    return 0;
}

SQLSMALLINT FreqUnitCode(std::string_view freqUnitsText) {
    return freqUnitsText == "rad/sec" ? 1 : 0;
}

StoredInterval IntervalFromTimeText(std::string_view timeText) {
    const IntervalText parts = SplitIntervalText(timeText.substr(0, kTimeTextLength));
    StoredInterval interval;
    interval.start = ParseTimestamp(parts.start);
    if (parts.end) interval.end = ParseTimestamp(*parts.end);
    return interval;
}

namespace {

ChannelKey KeyOf(const ChannelCodes& c) { return {c.network, c.location, c.station, c.channel}; }

// The failure of a statement, or of its allocation.
bool Fail(const DbConnection& db, const Statement& stmt, DiagnosticRecord& failure) {
    failure = stmt.ok() ? stmt.Failure() : FailureOf(db);
    return false;
}

// A text the driver or the server cut on its way into the row is a failed write: the
// driver says so with SQL_SUCCESS_WITH_INFO and a truncation state, a lenient MySQL server
// only with a warning.
bool WrittenWhole(const DbConnection& db, const Statement& stmt, DiagnosticRecord& failure) {
    if (stmt.ExecutedWithInfo()) {
        const DiagnosticRecord info = stmt.Failure();
        if (info.state == "01004" || info.state == "22001") {
            failure = info;
            return false;
        }
    }
    if (db.m_nDbmsKind != DBMS_MYSQL) return true;
    Statement warnings(db);
    TextColumn& level = warnings.BindTextColumn(1, kNameSize);
    DoubleColumn& code = warnings.BindDoubleColumn(2);
    TextColumn& message = warnings.BindTextColumn(3, 1024);
    if (!warnings.ExecDirect("SHOW WARNINGS;")) return Fail(db, warnings, failure);
    while (warnings.Fetch()) {
        if (level.str() == "Note") continue;
        failure = {"01004", static_cast<SQLINTEGER>(code.value), message.str()};
        return false;
    }
    return true;
}

// Whether rows exist for the four codes; false with the failure when the query fails.
bool HasRows(const DbConnection& db, const ChannelCodes& codes, bool& some,
             DiagnosticRecord& failure) {
    Statement stmt(db);
    if (!stmt.Run("SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE STA=? AND CHAN=? AND "
                  "NETWORK=? AND LOCATION=?;",
                  {Code(codes.station), Code(codes.channel), Code(codes.network),
                   Code(codes.location)}))
        return Fail(db, stmt, failure);
    some = stmt.Fetch();
    return true;
}

bool InsertRow(const DbConnection& db, const ResponseRow& row, const StoredInterval& interval,
               const SQL_TIMESTAMP_STRUCT& loadDate, DiagnosticRecord& failure) {
    Statement insert(db);
    if (!insert.Run(InsertStatement(row.sac, interval.end.has_value()),
                    InsertValues(row, interval, loadDate)))
        return Fail(db, insert, failure);
    return WrittenWhole(db, insert, failure);
}

}  // namespace

ExistingRows QueryExistingRows(DbConnection& db, const ChannelCodes& codes) {
    if (!db.IsOpen()) return ExistingRows::QueryFailed;
    bool some = false;
    DiagnosticRecord failure;
    if (!HasRows(db, codes, some, failure)) {
        db.Boxes().MessageBox(failure.text, kUnknownError, MB_ICONEXCLAMATION);
        return ExistingRows::QueryFailed;
    }
    return some ? ExistingRows::Some : ExistingRows::None;
}

bool InsertResponseRow(DbConnection& db, const ResponseRow& row, const StoredInterval& interval) {
    return InsertFirstRow(db, row, interval, false) == FirstRow::Inserted;
}

namespace {

// The first row's box once its unit ended: a failure before the existence query answered
// (the lock) is an error of its own, a failure after it one of the write.
FirstRow ReportFirstRow(DbConnection& db, bool ok, bool queried, bool some,
                        const DiagnosticRecord& failure) {
    if (!ok) {
        if (!queried)
            db.Boxes().MessageBox(LockedWriteFailureText(db, failure), kUnknownError,
                                  MB_ICONEXCLAMATION);
        else
            db.Boxes().MessageBox(std::string(kWriteFailed) + "\r\n" + LockedWriteFailureText(db, failure),
                                  kDirectCaption, MB_ICONEXCLAMATION);
        return FirstRow::Failed;
    }
    if (some) return FirstRow::RowsExist;
    db.Boxes().MessageBox(kWriteDone, kDirectCaption, MB_ICONINFORMATION);
    return FirstRow::Inserted;
}

}  // namespace

FirstRow InsertFirstRow(DbConnection& db, const ResponseRow& row, const StoredInterval& interval,
                        bool onlyWhenNone) {
    if (!db.IsOpen()) return FirstRow::Failed;
    bool some = false, queried = !onlyWhenNone;
    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(db, KeyOf(row.codes), [&](DiagnosticRecord& f) {
        some = false;
        if (onlyWhenNone) {
            queried = HasRows(db, row.codes, some, f);
            if (!queried) return false;
        }
        return some || InsertRow(db, row, interval, NowTimestamp(), f);
    }, failure);
    return ReportFirstRow(db, ok, queried, some, failure);
}

std::vector<std::string> IntervalEntries(DbConnection& db, const ChannelCodes& codes) {
    std::vector<std::string> entries;
    Statement stmt(db);
    if (!stmt.ok()) return entries;
    TimestampColumn& start = stmt.BindTimestampColumn(1);
    TimestampColumn& end = stmt.BindTimestampColumn(2);
    if (!stmt.Run("SELECT DISTINCT STARTDATE,ENDDATE FROM CALIBRATION WHERE NETWORK=? AND "
                  "STA=? AND CHAN=? AND LOCATION=? ORDER BY STARTDATE DESC;",
                  {Code(codes.network), Code(codes.station), Code(codes.channel),
                   Code(codes.location)})) {
        db.Boxes().MessageBox(stmt.Diagnostic(), kUnknownError, MB_ICONEXCLAMATION);
        return entries;
    }
    while (stmt.Fetch()) {
        std::optional<SQL_TIMESTAMP_STRUCT> endValue;
        if (!end.isNull()) endValue = end.value;
        entries.push_back(FormatIntervalEntry(start.value, endValue));
    }
    return entries;
}

IntervalEdits EditsForIntervalEntry(std::string_view entry) {
    const IntervalText parts = SplitIntervalText(entry);
    IntervalEdits edits{parts.start, {}};
    if (parts.end && !entry.ends_with(kOpenIntervalSuffix)) edits.end = *parts.end;
    return edits;
}

namespace {

// Whether a row with exactly this start lacks this family's text; false with the failure
// when the query fails.
bool QueryFillable(const DbConnection& db, const ChannelCodes& codes,
                   const SQL_TIMESTAMP_STRUCT& start, bool sac, bool& fillable,
                   DiagnosticRecord& failure) {
    Statement stmt(db);
    if (!stmt.Run(sac ? "SELECT SAC FROM CALIBRATION WHERE NETWORK=? AND STA=? AND CHAN=? AND "
                        "LOCATION=? AND STARTDATE=? AND SAC IS NULL;"
                      : "SELECT FAP FROM CALIBRATION WHERE NETWORK=? AND STA=? AND CHAN=? AND "
                        "LOCATION=? AND STARTDATE=? AND FAP IS NULL;",
                  {Code(codes.network), Code(codes.station), Code(codes.channel),
                   Code(codes.location), Timestamp(start, TimestampCType::Older)}))
        return Fail(db, stmt, failure);
    fillable = stmt.Fetch();
    return true;
}

// The row of that start lacks this family's text: it receives the text and the calibration
// value; its interval, units and load date stay.
bool FillRow(const DbConnection& db, const ResponseRow& row, const SQL_TIMESTAMP_STRUCT& start,
             DiagnosticRecord& failure) {
    Statement fill(db);
    const ChannelCodes& c = row.codes;
    if (!fill.Run(row.sac ? "UPDATE CALIBRATION SET SAC=?,SENS=?,FREQ=? WHERE NETWORK=? AND "
                            "LOCATION=? AND STA=? AND CHAN=? AND STARTDATE=?;"
                          : "UPDATE CALIBRATION SET FAP=?,SENS=?,FREQ=? WHERE NETWORK=? AND "
                            "LOCATION=? AND STA=? AND CHAN=? AND STARTDATE=?;",
                  {ResponseText(row.text), Double(row.sens), Double(row.freq), Code(c.network),
                   Code(c.location), Code(c.station), Code(c.channel), Timestamp(start)}))
        return Fail(db, fill, failure);
    return WrittenWhole(db, fill, failure);
}

// Deletes the rows the new interval covers; `deleted` counts them.
bool DeleteCovered(const DbConnection& db, const ChannelCodes& c, const StoredInterval& interval,
                   const SQL_TIMESTAMP_STRUCT& now, long& deleted, DiagnosticRecord& failure) {
    Statement remove(db);
    std::vector<Param> values{Code(c.network), Code(c.location), Code(c.station),
                              Code(c.channel), Timestamp(interval.start)};
    if (interval.end) {
        values.push_back(Timestamp(*interval.end));
        values.push_back(Timestamp(interval.start));
        values.push_back(Timestamp(*interval.end));
    } else {
        values.push_back(Timestamp(now));
    }
    if (!remove.Run(interval.end ? "DELETE FROM CALIBRATION WHERE NETWORK=? AND LOCATION=? AND "
                                   "STA=? AND CHAN=? AND (STARTDATE BETWEEN ? AND ?) AND "
                                   "(ENDDATE BETWEEN ? AND ?);"
                                 : "DELETE FROM CALIBRATION WHERE NETWORK=? AND LOCATION=? AND "
                                   "STA=? AND CHAN=? AND (STARTDATE BETWEEN ? AND ?);",
                    values))
        return Fail(db, remove, failure);
    deleted = remove.RowCount();
    return true;
}

// Closes the earlier rows that reach into the new interval; `closed` counts them.
bool CloseEarlier(const DbConnection& db, const ChannelCodes& c, const SQL_TIMESTAMP_STRUCT& start,
                  long& closed, DiagnosticRecord& failure) {
    Statement close(db);
    if (!close.Run("UPDATE CALIBRATION SET ENDDATE=? WHERE NETWORK=? AND LOCATION=? AND STA=? "
                   "AND CHAN=? AND STARTDATE<? AND (ENDDATE>? OR ENDDATE IS NULL)",
                   {Timestamp(start), Code(c.network), Code(c.location), Code(c.station),
                    Code(c.channel), Timestamp(start), Timestamp(start)}))
        return Fail(db, close, failure);
    closed = close.RowCount();
    return true;
}

// Whether any row of the channel is one the fill, the delete or the close of this interval
// would touch: the three conditions of those statements in one query, so a write over rows
// it leaves alone runs only its insert.  False with the failure when the query fails.
bool QueryTouchable(const DbConnection& db, const ChannelCodes& c, const StoredInterval& interval,
                    bool sac, const SQL_TIMESTAMP_STRUCT& now, bool& touchable,
                    DiagnosticRecord& failure) {
    Statement stmt(db);
    std::string sql = "SELECT 1 FROM CALIBRATION WHERE NETWORK=? AND STA=? AND CHAN=? AND "
                      "LOCATION=? AND ((STARTDATE=? AND ";
    sql += sac ? "SAC IS NULL)" : "FAP IS NULL)";
    sql += interval.end ? " OR ((STARTDATE BETWEEN ? AND ?) AND (ENDDATE BETWEEN ? AND ?))"
                        : " OR (STARTDATE BETWEEN ? AND ?)";
    sql += " OR (STARTDATE<? AND (ENDDATE>? OR ENDDATE IS NULL)));";
    std::vector<Param> values{Code(c.network), Code(c.station), Code(c.channel), Code(c.location),
                              Timestamp(interval.start, TimestampCType::Older),
                              Timestamp(interval.start),
                              Timestamp(interval.end ? *interval.end : now)};
    if (interval.end) {
        values.push_back(Timestamp(interval.start));
        values.push_back(Timestamp(*interval.end));
    }
    values.push_back(Timestamp(interval.start));
    values.push_back(Timestamp(interval.start));
    if (!stmt.Run(sql, values)) return Fail(db, stmt, failure);
    touchable = stmt.Fetch();
    return true;
}

}  // namespace

bool FindFillableRow(DbConnection& db, const ChannelCodes& codes,
                     const SQL_TIMESTAMP_STRUCT& start, bool sac) {
    if (!db.IsOpen()) return false;
    bool fillable = false;
    DiagnosticRecord failure;
    if (QueryFillable(db, codes, start, sac, fillable, failure)) return fillable;
    db.Boxes().MessageBox(failure.text, kUnknownError, MB_ICONEXCLAMATION);
    return false;
}

namespace {

StoredInterval IntervalFromEdits(std::string_view startText, std::string_view endText) {
    StoredInterval interval;
    interval.start = ParseTimestamp(startText);
    if (!endText.empty()) interval.end = ParseTimestamp(endText);
    return interval;
}

// The statements of the interval write inside the locked unit.
bool WriteOverRows(const DbConnection& db, const ResponseRow& row, const StoredInterval& interval,
                   IntervalWriteResult& result, DiagnosticRecord& f) {
    const ChannelCodes& c = row.codes;
    result = {};
    const SQL_TIMESTAMP_STRUCT now = NowTimestamp();
    bool touchable = false;
    if (!QueryTouchable(db, c, interval, row.sac, now, touchable, f)) return false;
    if (!touchable) return InsertRow(db, row, interval, now, f);
    bool fillable = false;
    if (!QueryFillable(db, c, interval.start, row.sac, fillable, f)) return false;
    if (fillable) return result.filled = FillRow(db, row, interval.start, f);
    return DeleteCovered(db, c, interval, now, result.deleted, f) &&
           CloseEarlier(db, c, interval.start, result.closed, f) &&
           InsertRow(db, row, interval, now, f);
}

// The interval write's box once its unit ended.
IntervalWriteResult ReportIntervalWrite(DbConnection& db, bool ok, const DiagnosticRecord& failure,
                                        IntervalWriteResult result) {
    if (!ok) {
        // Nothing of a failed write stays: it was rolled back before the operator reads why.
        db.Boxes().MessageBox(std::string(kWriteFailed) + "\r\n" + LockedWriteFailureText(db, failure),
                              kIntervalCaption, MB_ICONEXCLAMATION);
        return {};
    }
    result.ok = true;
    db.Boxes().MessageBox(kWriteDone, kIntervalCaption, MB_ICONINFORMATION);
    return result;
}

}  // namespace

IntervalWriteResult WriteInterval(DbConnection& db, const ResponseRow& row,
                                  std::string_view startText, std::string_view endText) {
    IntervalWriteResult result;
    const StoredInterval interval = IntervalFromEdits(startText, endText);

    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(db, KeyOf(row.codes), [&](DiagnosticRecord& f) {
        return WriteOverRows(db, row, interval, result, f);
    }, failure);
    return ReportIntervalWrite(db, ok, failure, result);
}

namespace {

// The row and interval of the panel; false, with the outcome set and the refusal shown, when
// there is nothing to write.
bool RowOfPanel(DbConnection& db, const PanelValues& panel, StoreOutcome& outcome, ResponseRow& row,
                StoredInterval& interval) {

    row.sensUnit = SensUnitCode(panel.calibUnits);
    row.freqUnit = FreqUnitCode(panel.freqUnits);
    row.codes = StoredCodes(panel.network, panel.station, panel.channel, panel.location);
    outcome.codes = row.codes;
    const std::string timeText = panel.time.substr(0, kTimeTextLength);
    if (timeText.empty() || row.codes.station.empty() || row.codes.channel.empty()) {
        db.Boxes().MessageBox(TrNoop("Для занесения в базу необходимо заполнить поля Станция, Канал и Время!"),
                              {}, MB_ICONINFORMATION | MB_OK);
        outcome.step = StoreStep::Refused;
        return false;
    }
    if (!db.IsOpen()) return false;

    interval = IntervalFromTimeText(timeText);
    row.freq = LenientAtof(panel.freq);
    row.sens = 1e9 / LenientAtof(panel.calib);
    row.text = panel.text.substr(0, kResponseTextSize - 1);
    row.sac = panel.fileFormat == FILE_SAC;
    return true;
}

}  // namespace

StoreOutcome StoreResponse(DbConnection& db, const PanelValues& panel, const IntervalChoice& choose) {
    StoreOutcome outcome;
    ResponseRow row;
    StoredInterval interval;
    if (!RowOfPanel(db, panel, outcome, row, interval)) return outcome;

    // The existence query and a first row's insert are one locked unit, so two stores of a
    // new channel cannot both insert an open first row; over existing rows the interval is
    // chosen outside any lock and the write takes the lock anew.
    switch (InsertFirstRow(db, row, interval, true)) {
    case FirstRow::Failed: return outcome;
    case FirstRow::RowsExist: {
        const std::optional<IntervalWriteResult> written = choose(row, interval);
        if (!written) {
            outcome.step = StoreStep::Cancelled;
        } else {
            outcome.written = *written;
            outcome.step = StoreStep::Written;
        }
        return outcome;
    }
    case FirstRow::Inserted:
        outcome.step = StoreStep::Inserted;
        return outcome;
    }
    return outcome;
}

StoreOutcome StoreResponseAtOnce(DbConnection& db, const PanelValues& panel,
                                 const IntervalProposal& propose) {
    StoreOutcome outcome;
    ResponseRow row;
    StoredInterval interval;
    if (!RowOfPanel(db, panel, outcome, row, interval)) return outcome;
    const auto [startText, endText] = propose(row, interval);
    const StoredInterval chosen = IntervalFromEdits(startText, endText);

    // The existence query and the first row's insert or the interval write are one unit.
    bool queried = false, some = false;
    IntervalWriteResult written;
    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(db, KeyOf(row.codes), [&](DiagnosticRecord& f) {
        queried = some = false;
        if (!HasRows(db, row.codes, some, f)) return false;
        queried = true;
        if (!some) return InsertRow(db, row, interval, NowTimestamp(), f);
        return WriteOverRows(db, row, chosen, written, f);
    }, failure);
    if (queried && some) {
        outcome.written = ReportIntervalWrite(db, ok, failure, written);
        outcome.step = StoreStep::Written;
        return outcome;
    }
    if (ReportFirstRow(db, ok, queried, false, failure) == FirstRow::Inserted)
        outcome.step = StoreStep::Inserted;
    return outcome;
}

}  // namespace veskarin
