#include "import/store.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "db/channel_lock.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "formats/file_header.h"
#include "formats/number_reading.h"
#include "formats/stored_form.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/interval_rules.h"
#include "model/response_check.h"

namespace veskarin {

namespace {

constexpr std::size_t kTimeTextLength = 41;
constexpr const char* kWriteFailed = TrNoop("При попытке записи в базу произошла ошибка:");
constexpr const char* kIntervalCaption = TrNoop("Запись информации в базу");

// A failure, with the exclamation mark.
Notice Failure(std::string text, const char* caption) {
    return {std::move(text), caption, NoticeKind::Warning};
}

// The success of a write under its caption.
Notice Success(const char* caption) { return {kWriteDoneText, caption, NoticeKind::Information}; }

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
std::vector<Param> InsertValues(const ResponseRow& row, const Interval& interval,
                                const SQL_TIMESTAMP_STRUCT& loadDate) {
    const ChannelId& c = row.codes;
    std::vector<Param> values{Code(c.network), Code(c.location), Code(c.station), Code(c.channel),
                              Timestamp(interval.start)};
    if (interval.end) values.push_back(Timestamp(*interval.end));
    values.push_back(Double(row.sens));
    values.push_back(Short(row.sensUnit));
    values.push_back(Double(row.freq));
    values.push_back(Short(row.freqUnit));
    values.push_back(ResponseText(ToStoredForm(row.text)));
    values.push_back(Timestamp(loadDate));
    return values;
}

// The insert of `count` rows of one form in one statement: InsertStatement with its list of
// values repeated.
std::string InsertRowsStatement(bool sac, bool withEnd, std::size_t count) {
    const std::string one = InsertStatement(sac, withEnd);
    const std::size_t values = one.find("VALUES") + 6;
    const std::string row = one.substr(values, one.size() - values - 1);  // "(?,...)"
    std::string sql = one.substr(0, values);
    for (std::size_t i = 0; i < count; ++i) sql += (i ? "," : "") + row;
    return sql + ";";
}

}  // namespace

ChannelId StoredCodes(std::string_view network, std::string_view station, std::string_view channel,
                      std::string_view location) {
    ChannelId c;
    c.network = CutCode(network);
    c.station = CutCode(station);
    c.location = CutCode(location);
    c.channel = CutCode(channel);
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

Interval IntervalFromTimeText(std::string_view timeText) {
    const IntervalText parts = SplitIntervalText(timeText.substr(0, kTimeTextLength));
    Interval interval;
    interval.start = ParseTimestamp(parts.start);
    if (parts.end) interval.end = ParseTimestamp(*parts.end);
    return interval;
}

namespace {

ChannelKey KeyOf(const ChannelId& c) { return {c.network, c.location, c.station, c.channel}; }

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
    if (!db.Dialect().truncationOnlyWarned) return true;
    Statement warnings(db);
    const bool prepared = warnings.Prepare("SHOW WARNINGS;");
    // bound once prepared, so a kept statement of this text can serve
    TextColumn& level = warnings.BindTextColumn(1, kNameSize);
    DoubleColumn& code = warnings.BindDoubleColumn(2);
    TextColumn& message = warnings.BindTextColumn(3, 1024);
    if (!prepared || !warnings.Execute()) return Fail(db, warnings, failure);
    while (warnings.Fetch()) {
        if (level.str() == "Note") continue;
        failure = {"01004", static_cast<SQLINTEGER>(code.value), message.str()};
        return false;
    }
    return true;
}

// Whether rows exist for the four codes; false with the failure when the query fails.
bool HasRows(const DbConnection& db, const ChannelId& codes, bool& some,
             DiagnosticRecord& failure) {
    Statement stmt(db);
    if (!stmt.Run(
            "SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE STA=? AND CHAN=? AND "
            "NETWORK=? AND LOCATION=?;",
            {Code(codes.station), Code(codes.channel), Code(codes.network), Code(codes.location)}))
        return Fail(db, stmt, failure);
    some = stmt.Fetch();
    return true;
}

bool InsertRow(const DbConnection& db, const ResponseRow& row, const Interval& interval,
               const SQL_TIMESTAMP_STRUCT& loadDate, DiagnosticRecord& failure) {
    Statement insert(db);
    if (!insert.Run(InsertStatement(row.sac, interval.end.has_value()),
                    InsertValues(row, interval, loadDate)))
        return Fail(db, insert, failure);
    return WrittenWhole(db, insert, failure);
}

// The state of a failure that is the channel's rule refusing the write, not the server's.
constexpr const char* kRefusedState = "VSK01";

bool Refuse(std::string text, DiagnosticRecord& failure) {
    failure = {kRefusedState, 0, std::move(text)};
    return false;
}

bool IsRefusal(const DiagnosticRecord& failure) { return failure.state == kRefusedState; }

// The intervals of the channel's rows, earliest first; false with the failure when the query
// fails.
bool ReadIntervals(const DbConnection& db, const ChannelId& c, std::vector<Interval>& rows,
                   DiagnosticRecord& failure) {
    Statement stmt(db);
    if (!stmt.ok()) return Fail(db, stmt, failure);
    TimestampColumn& start = stmt.BindTimestampColumn(1);
    TimestampColumn& end = stmt.BindTimestampColumn(2);
    if (!stmt.Run("SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE NETWORK=? AND STA=? AND "
                  "CHAN=? AND LOCATION=? ORDER BY STARTDATE;",
                  {Code(c.network), Code(c.station), Code(c.channel), Code(c.location)}))
        return Fail(db, stmt, failure);
    rows.clear();
    while (stmt.Fetch()) {
        Interval row{start.value, std::nullopt};
        if (!end.isNull()) row.end = end.value;
        rows.push_back(row);
    }
    return true;
}

// Whether a row of `interval` may join the channel's rows as they are now: it starts before
// it ends and overlaps none of them.  False with the refusal (or the query's failure).
bool Fits(const DbConnection& db, const ChannelId& c, const Interval& interval,
          DiagnosticRecord& failure) {
    if (IsReversed(interval)) return Refuse(ReversedRefusal(interval), failure);
    std::vector<Interval> rows;
    if (!ReadIntervals(db, c, rows, failure)) return false;
    const std::string refusal = RefusalOf(rows, interval);
    return refusal.empty() || Refuse(refusal, failure);
}

// The insert of a channel's first row: only its own interval can be at fault.
bool InsertFirst(const DbConnection& db, const ResponseRow& row, const Interval& interval,
                 const SQL_TIMESTAMP_STRUCT& loadDate, DiagnosticRecord& failure) {
    if (IsReversed(interval)) return Refuse(ReversedRefusal(interval), failure);
    return InsertRow(db, row, interval, loadDate, failure);
}

}  // namespace

ExistingRowsOutcome QueryExistingRows(DbConnection& db, const ChannelId& codes) {
    ExistingRowsOutcome outcome;
    if (!db.IsOpen()) return outcome;
    bool some = false;
    DiagnosticRecord failure;
    if (!HasRows(db, codes, some, failure)) {
        outcome.notices.push_back(FailureNotice(db, failure));
        return outcome;
    }
    outcome.rows = some ? ExistingRows::Some : ExistingRows::None;
    return outcome;
}

FirstRowOutcome InsertResponseRow(DbConnection& db, const ResponseRow& row,
                                  const Interval& interval) {
    return InsertFirstRow(db, row, interval, false);
}

namespace {

// The first row's notice once its unit ended: a failure before the existence query answered
// (the lock) is an error of its own, a failure after it one of the write.
FirstRow ReportFirstRow(const DbConnection& db, bool ok, bool queried, bool some,
                        const DiagnosticRecord& failure, Notices& notices) {
    if (!ok) {
        if (!queried)
            notices.push_back(FailureNotice(db, failure));
        else if (IsRefusal(failure))
            notices.push_back(Failure(failure.text, kStoreCaption));
        else
            notices.push_back(
                Failure(std::string(kWriteFailed) + "\r\n" + LockedWriteFailureText(db, failure),
                        kStoreCaption));
        return FirstRow::Failed;
    }
    if (some) return FirstRow::RowsExist;
    notices.push_back(Success(kStoreCaption));
    return FirstRow::Inserted;
}

}  // namespace

FirstRowOutcome InsertFirstRow(DbConnection& db, const ResponseRow& row, const Interval& interval,
                               bool onlyWhenNone) {
    FirstRowOutcome outcome;
    if (!db.IsOpen()) return outcome;
    bool some = false, queried = !onlyWhenNone;
    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(
        db, KeyOf(row.codes),
        [&](DiagnosticRecord& f) {
            some = false;
            if (onlyWhenNone) {
                queried = HasRows(db, row.codes, some, f);
                if (!queried) return false;
            }
            if (some) return true;
            // A channel found empty in this unit takes any interval that starts before it
            // ends; a direct insert meets the rows there are.
            if (onlyWhenNone) return InsertFirst(db, row, interval, NowTimestamp(), f);
            return Fits(db, row.codes, interval, f) &&
                   InsertRow(db, row, interval, NowTimestamp(), f);
        },
        failure);
    outcome.step = ReportFirstRow(db, ok, queried, some, failure, outcome.notices);
    return outcome;
}

IntervalList IntervalEntries(DbConnection& db, const ChannelId& codes) {
    IntervalList list;
    std::vector<std::string>& entries = list.entries;
    Statement stmt(db);
    if (!stmt.ok()) return list;
    TimestampColumn& start = stmt.BindTimestampColumn(1);
    TimestampColumn& end = stmt.BindTimestampColumn(2);
    DoubleColumn& lacksSac = stmt.BindDoubleColumn(3);
    DoubleColumn& lacksFap = stmt.BindDoubleColumn(4);
    if (!stmt.Run("SELECT DISTINCT STARTDATE,ENDDATE,CASE WHEN SAC IS NULL THEN 1 ELSE 0 END,"
                  "CASE WHEN FAP IS NULL THEN 1 ELSE 0 END FROM CALIBRATION WHERE NETWORK=? AND "
                  "STA=? AND CHAN=? AND LOCATION=? ORDER BY STARTDATE DESC;",
                  {Code(codes.network), Code(codes.station), Code(codes.channel),
                   Code(codes.location)})) {
        list.notices.push_back(FailureNotice(db, stmt.Failure()));
        return list;
    }
    while (stmt.Fetch()) {
        StoredInterval row{{start.value, std::nullopt}, lacksSac.value != 0, lacksFap.value != 0};
        if (!end.isNull()) row.interval.end = end.value;
        entries.push_back(FormatIntervalEntry(row.interval.start, row.interval.end));
        list.rows.insert(list.rows.begin(), row);
    }
    return list;
}

IntervalEdits EditsForIntervalEntry(std::string_view entry) {
    const IntervalText parts = SplitIntervalText(entry);
    IntervalEdits edits{parts.start, {}};
    if (parts.end && !EndsOpenInterval(entry)) edits.end = *parts.end;
    return edits;
}

namespace {

// Whether a row with exactly this start lacks this family's text; false with the failure
// when the query fails.
bool QueryFillable(const DbConnection& db, const ChannelId& codes,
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
    const ChannelId& c = row.codes;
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
bool DeleteCovered(const DbConnection& db, const ChannelId& c, const Interval& interval,
                   const SQL_TIMESTAMP_STRUCT& now, long& deleted, DiagnosticRecord& failure) {
    Statement remove(db);
    std::vector<Param> values{Code(c.network), Code(c.location), Code(c.station), Code(c.channel),
                              Timestamp(interval.start)};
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
bool CloseEarlier(const DbConnection& db, const ChannelId& c, const SQL_TIMESTAMP_STRUCT& start,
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

// The conditions of the fill, the delete and the close of this interval as one; their values
// are AppendTouchable's.
std::string TouchableCondition(bool sac, bool withEnd) {
    std::string sql = sac ? "(STARTDATE=? AND SAC IS NULL)" : "(STARTDATE=? AND FAP IS NULL)";
    sql += withEnd ? " OR ((STARTDATE BETWEEN ? AND ?) AND (ENDDATE BETWEEN ? AND ?))"
                   : " OR (STARTDATE BETWEEN ? AND ?)";
    sql += " OR (STARTDATE<? AND (ENDDATE>? OR ENDDATE IS NULL))";
    return sql;
}

// The values of TouchableCondition, in its order, after those already in `values`.
void AppendTouchable(std::vector<Param>& values, const Interval& interval,
                     const SQL_TIMESTAMP_STRUCT& now) {
    values.push_back(Timestamp(interval.start, TimestampCType::Older));
    values.push_back(Timestamp(interval.start));
    values.push_back(Timestamp(interval.end ? *interval.end : now));
    if (interval.end) {
        values.push_back(Timestamp(interval.start));
        values.push_back(Timestamp(*interval.end));
    }
    values.push_back(Timestamp(interval.start));
    values.push_back(Timestamp(interval.start));
}

// Whether any row of the channel is one the fill, the delete or the close of this interval
// would touch: the three conditions of those statements in one query, so a write over rows
// it leaves alone runs only its insert.  False with the failure when the query fails.
bool QueryTouchable(const DbConnection& db, const ChannelId& c, const Interval& interval, bool sac,
                    const SQL_TIMESTAMP_STRUCT& now, bool& touchable, DiagnosticRecord& failure) {
    Statement stmt(db);
    std::vector<Param> values{Code(c.network), Code(c.station), Code(c.channel), Code(c.location)};
    AppendTouchable(values, interval, now);
    if (!stmt.Run("SELECT 1 FROM CALIBRATION WHERE NETWORK=? AND STA=? AND CHAN=? AND "
                  "LOCATION=? AND (" +
                      TouchableCondition(sac, interval.end.has_value()) + ");",
                  values))
        return Fail(db, stmt, failure);
    touchable = stmt.Fetch();
    return true;
}

// The existence query and QueryTouchable in one: how many rows the channel has, and how many
// of them the write of this interval would touch.  False with the failure when it fails.
bool QueryChannelRows(const DbConnection& db, const ChannelId& c, const Interval& interval,
                      bool sac, const SQL_TIMESTAMP_STRUCT& now, bool& some, bool& touchable,
                      DiagnosticRecord& failure) {
    Statement stmt(db);
    bool executed = stmt.Prepare("SELECT COUNT(*),COUNT(CASE WHEN " +
                                 TouchableCondition(sac, interval.end.has_value()) +
                                 " THEN 1 END) FROM CALIBRATION WHERE STA=? AND CHAN=? AND "
                                 "NETWORK=? AND LOCATION=?;");
    // The columns are bound once prepared, so a kept statement of this text can serve.
    DoubleColumn& rows = stmt.BindDoubleColumn(1);
    DoubleColumn& touched = stmt.BindDoubleColumn(2);
    std::vector<Param> values;
    AppendTouchable(values, interval, now);
    values.insert(values.end(),
                  {Code(c.station), Code(c.channel), Code(c.network), Code(c.location)});
    if (!executed || !stmt.Execute(values)) return Fail(db, stmt, failure);
    const bool fetched = stmt.Fetch();
    some = fetched && !rows.isNull() && rows.value > 0;
    touchable = fetched && !touched.isNull() && touched.value > 0;
    return true;
}

Interval IntervalFromEdits(std::string_view startText, std::string_view endText) {
    Interval interval;
    interval.start = ParseTimestamp(startText);
    if (!endText.empty()) interval.end = ParseTimestamp(endText);
    return interval;
}

// The statements of the interval write after the query that found whether a row of the
// channel is one it touches.
bool WriteTouching(const DbConnection& db, const ResponseRow& row, const Interval& interval,
                   bool touchable, const SQL_TIMESTAMP_STRUCT& now, IntervalWriteResult& result,
                   DiagnosticRecord& f) {
    const ChannelId& c = row.codes;
    result = {};
    if (!touchable) return Fits(db, c, interval, f) && InsertRow(db, row, interval, now, f);
    bool fillable = false;
    if (!QueryFillable(db, c, interval.start, row.sac, fillable, f)) return false;
    if (fillable) return result.filled = FillRow(db, row, interval.start, f);
    return DeleteCovered(db, c, interval, now, result.deleted, f) &&
           CloseEarlier(db, c, interval.start, result.closed, f) && Fits(db, c, interval, f) &&
           InsertRow(db, row, interval, now, f);
}

// The statements of the interval write inside the locked unit.
bool WriteOverRows(const DbConnection& db, const ResponseRow& row, const Interval& interval,
                   IntervalWriteResult& result, DiagnosticRecord& f) {
    result = {};
    const SQL_TIMESTAMP_STRUCT now = NowTimestamp();
    bool touchable = false;
    if (!QueryTouchable(db, row.codes, interval, row.sac, now, touchable, f)) return false;
    return WriteTouching(db, row, interval, touchable, now, result, f);
}

// The interval write's notice once its unit ended.
IntervalWriteResult ReportIntervalWrite(const DbConnection& db, bool ok,
                                        const DiagnosticRecord& failure, IntervalWriteResult result,
                                        Notices& notices) {
    if (!ok && IsRefusal(failure)) {
        notices.push_back(Failure(failure.text, kIntervalCaption));
        IntervalWriteResult refused;
        refused.refused = true;
        return refused;
    }
    if (!ok) {
        // Nothing of a failed write stays: it was rolled back before the operator reads why.
        notices.push_back(
            Failure(std::string(kWriteFailed) + "\r\n" + LockedWriteFailureText(db, failure),
                    kIntervalCaption));
        return {};
    }
    result.ok = true;
    notices.push_back(Success(kIntervalCaption));
    return result;
}

}  // namespace

IntervalWriteOutcome WriteInterval(DbConnection& db, const ResponseRow& row,
                                   std::string_view startText, std::string_view endText) {
    IntervalWriteOutcome outcome;
    IntervalWriteResult result;
    const Interval interval = IntervalFromEdits(startText, endText);

    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(
        db, KeyOf(row.codes),
        [&](DiagnosticRecord& f) { return WriteOverRows(db, row, interval, result, f); }, failure);
    outcome.result = ReportIntervalWrite(db, ok, failure, result, outcome.notices);
    return outcome;
}

namespace {

// What the store tells of a code it shortened to fit: which, and what it stores instead.
void TellCutCodes(const ChannelId& given, Notices& notices) {
    for (const std::string* code : {&given.network, &given.station, &given.location,
                                    &given.channel}) {
        if (code->size() <= kMaxCodeLength) continue;
        notices.push_back({Tr("Код") + " \"" + *code + "\" " + Tr("длиннее 7 байт; записан как") +
                               " \"" + CutCode(*code) + "\"",
                           kStoreCaption, NoticeKind::Plain});
    }
}

// The row and interval of the request, telling only of a code it shortened; false when it
// lacks its station, channel or time.
bool RequestRow(const StoreRequest& request, StoreOutcome& outcome, ResponseRow& row,
                Interval& interval) {
    const ChannelEpoch& epoch = request.epoch;
    row.sensUnit = request.values.sensUnit;
    row.freqUnit = request.values.freqUnit;
    row.codes =
        StoredCodes(epoch.id.network, epoch.id.station, epoch.id.channel, epoch.id.location);
    outcome.codes = row.codes;
    if (!request.timed || row.codes.station.empty() || row.codes.channel.empty()) return false;
    TellCutCodes(epoch.id, outcome.notices);
    interval = epoch.interval;
    row.freq = request.values.freq;
    row.sens = request.values.sens;
    row.text = epoch.text.substr(0, kResponseTextSize - 1);
    row.sac = IsPoleZero(epoch.response);
    return EpochFault(epoch, row.sens).empty();
}

// The row and interval of the request; false, with the outcome set and the refusal told, when
// there is nothing to write.
bool RowOfRequest(const DbConnection& db, const StoreRequest& request, StoreOutcome& outcome,
                  ResponseRow& row, Interval& interval) {
    if (!RequestRow(request, outcome, row, interval)) {
        if (std::string fault = EpochFault(request.epoch, request.values.sens); !fault.empty() &&
            request.timed && !row.codes.station.empty() && !row.codes.channel.empty()) {
            outcome.notices.push_back({std::move(fault), kStoreCaption, NoticeKind::Warning});
            outcome.step = StoreStep::Refused;
            return false;
        }
        outcome.notices.push_back({std::string(kRequiredFieldsText), {}, NoticeKind::Information});
        outcome.step = StoreStep::Refused;
        return false;
    }
    return db.IsOpen();
}

}  // namespace

RowValues RowValuesOfTexts(std::string_view calibText, std::string_view freqText,
                           std::string_view calibUnitsText, std::string_view freqUnitsText) {
    RowValues values;
    values.sens = 1e9 / LenientAtof(calibText);
    values.sensUnit = SensUnitCode(calibUnitsText);
    values.freq = LenientAtof(freqText);
    values.freqUnit = FreqUnitCode(freqUnitsText);
    return values;
}

StoreOutcome StoreResponse(DbConnection& db, const StoreRequest& request,
                           const IntervalChoice& choose) {
    StoreOutcome outcome;
    ResponseRow row;
    Interval interval;
    if (!RowOfRequest(db, request, outcome, row, interval)) return outcome;

    // The existence query and a first row's insert are one locked unit, so two stores of a
    // new channel cannot both insert an open first row; over existing rows the interval is
    // chosen outside any lock and the write takes the lock anew.
    FirstRowOutcome first = InsertFirstRow(db, row, interval, true);
    outcome.notices = std::move(first.notices);
    switch (first.step) {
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
    case FirstRow::Inserted: outcome.step = StoreStep::Inserted; return outcome;
    }
    return outcome;
}

namespace {

// One epoch of a store with the interval proposed beforehand, and what its part of the
// locked unit found and did.
struct PlannedStore {
    StoreOutcome outcome;
    ResponseRow row;
    Interval interval;     // the epoch's, for a first row
    Interval chosen;       // the proposed one, over existing rows
    bool queried = false;  // the existence query answered
    bool some = false;     // and found rows
    IntervalWriteResult written;
};

void Propose(PlannedStore& p, const IntervalProposal& propose) {
    const auto [startText, endText] = propose(p.row, p.interval);
    p.chosen = IntervalFromEdits(startText, endText);
}

// The epoch's statements inside the locked unit: the existence query (with the question
// which rows the proposed interval touches), then the first row's insert or the interval
// write.
bool StoreInUnit(const DbConnection& db, PlannedStore& p, DiagnosticRecord& f) {
    p.queried = p.some = false;
    p.written = {};
    const SQL_TIMESTAMP_STRUCT now = NowTimestamp();
    bool touchable = false;
    if (!QueryChannelRows(db, p.row.codes, p.chosen, p.row.sac, now, p.some, touchable, f))
        return false;
    p.queried = true;
    if (!p.some) return InsertFirst(db, p.row, p.interval, now, f);
    return WriteTouching(db, p.row, p.chosen, touchable, now, p.written, f);
}

// The epoch's notice once its unit ended, and its outcome.
StoreOutcome ReportStore(const DbConnection& db, bool ok, const DiagnosticRecord& failure,
                         const PlannedStore& p) {
    StoreOutcome outcome = p.outcome;
    if (p.queried && p.some) {
        outcome.written = ReportIntervalWrite(db, ok, failure, p.written, outcome.notices);
        outcome.step = StoreStep::Written;
        outcome.refused = outcome.written.refused;
        return outcome;
    }
    outcome.refused = !ok && p.queried && IsRefusal(failure);
    if (ReportFirstRow(db, ok, p.queried, false, failure, outcome.notices) == FirstRow::Inserted)
        outcome.step = StoreStep::Inserted;
    return outcome;
}

}  // namespace

StoreOutcome StoreResponseAtOnce(DbConnection& db, const StoreRequest& request,
                                 const IntervalProposal& propose) {
    PlannedStore p;
    if (!RowOfRequest(db, request, p.outcome, p.row, p.interval)) return p.outcome;
    Propose(p, propose);

    // The existence query and the first row's insert or the interval write are one unit.
    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(
        db, KeyOf(p.row.codes), [&](DiagnosticRecord& f) { return StoreInUnit(db, p, f); },
        failure);
    return ReportStore(db, ok, failure, p);
}

std::vector<StoreOutcome> StoreChannelAtOnce(DbConnection& db,
                                             std::span<const StoreRequest> requests,
                                             const IntervalProposal& propose) {
    if (requests.size() < 2 || !db.IsOpen()) return {};
    std::vector<PlannedStore> planned(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        PlannedStore& p = planned[i];
        // A refusal, and its notice, is left to the store of that epoch alone.
        if (!RequestRow(requests[i], p.outcome, p.row, p.interval)) return {};
        if (p.row.codes != planned[0].row.codes) return {};
        Propose(p, propose);
    }

    // Every epoch's statements in one unit under the channel's lock, in the epochs' order:
    // each sees the rows the epochs before it left, as it would one unit after another.
    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(
        db, KeyOf(planned[0].row.codes),
        [&](DiagnosticRecord& f) {
            for (PlannedStore& p : planned) {
                p.queried = false;
                if (!StoreInUnit(db, p, f)) return false;
            }
            return true;
        },
        failure);
    if (!ok) {
        // Failed before the first epoch's rows were known (the lock, the unit, the query):
        // that is the first epoch's own failure, as its unit alone would have met it.  A
        // later failure left nothing written and nothing said: the epochs go one by one.
        if (planned[0].queried) return {};
        return {ReportStore(db, false, failure, planned[0])};
    }
    std::vector<StoreOutcome> outcomes;
    for (const PlannedStore& p : planned) outcomes.push_back(ReportStore(db, true, {}, p));
    return outcomes;
}

namespace {

// ---- several channels in one unit -------------------------------------------------------------

// Whether the server keeps `t` as it was bound and compares it as CompareTimes does, where its
// date columns keep whole seconds: a whole second of a day that exists, in the years 1000 to
// 9999.
bool KeptAsBound(const SQL_TIMESTAMP_STRUCT& t) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.fraction != 0 || t.year < 1000 || t.year > 9999 || t.month < 1 || t.month > 12 ||
        t.hour > 23 || t.minute > 59 || t.second > 59 || t.day < 1)
        return false;
    return t.day <= kDays[t.month - 1] + (t.month == 2 && IsLeapYear(t.year) ? 1 : 0);
}

bool KeptAsBound(const Interval& interval) {
    return KeptAsBound(interval.start) && (!interval.end || KeptAsBound(*interval.end));
}

// Whether STARTDATE and ENDDATE keep a whole second as it was bound and compare as times do
// (a zone would move the hours a change of clocks skips), asked once a connection.
bool KeepsWholeSeconds(const DbConnection& db) {
    if (db.m_keepsWholeSeconds) return *db.m_keepsWholeSeconds;
    const char* query = db.Dialect().keepsWholeSecondsQuery;
    bool kept = query && !*query;
    if (query && *query) {
        Statement stmt(db);
        const DoubleColumn& columns = stmt.BindDoubleColumn(1);
        // A failed question is asked again by the next unit.
        if (!stmt.ExecDirect(query) || !stmt.Fetch()) return false;
        kept = !columns.isNull() && columns.value == 2;
    }
    db.m_keepsWholeSeconds = kept;
    return kept;
}

// A row this unit is to insert into a channel that had none when the unit asked, as the
// statements of the epochs so far would have left it.
struct KnownRow {
    Interval interval;
    const ResponseRow* row;
    SQL_TIMESTAMP_STRUCT loadDate;
};

// Inserts `rows`, those of one form together, a few dozen rows a statement.
bool InsertKnownRows(const DbConnection& db, std::span<const KnownRow* const> rows,
                     DiagnosticRecord& failure) {
    constexpr std::size_t kRowsAStatement = 64;
    for (const bool sac : {true, false}) {
        for (const bool withEnd : {true, false}) {
            std::vector<const KnownRow*> form;
            for (const KnownRow* r : rows)
                if (r->row->sac == sac && r->interval.end.has_value() == withEnd) form.push_back(r);
            for (std::size_t first = 0; first < form.size(); first += kRowsAStatement) {
                const std::size_t count = std::min(kRowsAStatement, form.size() - first);
                std::vector<Param> values;
                for (std::size_t i = first; i < first + count; ++i)
                    for (Param& v :
                         InsertValues(*form[i]->row, form[i]->interval, form[i]->loadDate))
                        values.push_back(std::move(v));
                Statement insert(db);
                if (!insert.Run(InsertRowsStatement(sac, withEnd, count), values))
                    return Fail(db, insert, failure);
                if (!WrittenWhole(db, insert, failure)) return false;
            }
        }
    }
    return true;
}

// A channel of the unit.  While `decided`, every row it has is in `rows`, not yet written: it
// had none when the unit asked, and the writes of its epochs are decided here on those rows.
struct UnitChannel {
    bool decidable = false;  // its rows may be decided here
    bool asked = false;      // its first epoch asked for its rows
    bool decided = false;
    std::optional<bool> hasRows;  // whether it had rows, as asked with other channels
    std::vector<KnownRow> rows;
};

// Whether each decidable channel not yet asked whose first epoch comes at or after `from` has
// rows, asked in one query for up to a hundred of them (a round trip a channel is most of a
// unit's time on a server; a hundred channels' codes are within every engine's count of
// parameters); fewer than two are left to their own queries.  Only the channels' own epochs
// change their rows in the unit, which holds their locks: the answer is the one each first
// epoch would get.  False with the failure when the query fails.
bool AskUnitRows(const DbConnection& db, const std::vector<PlannedStore>& planned,
                 std::size_t from, std::map<ChannelKey, UnitChannel>& channels,
                 DiagnosticRecord& f) {
    constexpr std::size_t kChannelsAQuery = 100;
    std::vector<UnitChannel*> asked;
    std::vector<Param> values;
    for (std::size_t i = from; i < planned.size() && asked.size() < kChannelsAQuery; ++i) {
        const PlannedStore& p = planned[i];
        UnitChannel& c = channels[KeyOf(p.row.codes)];
        if (!c.decidable || c.asked || c.hasRows || p.row.text.empty() ||
            std::find(asked.begin(), asked.end(), &c) != asked.end())
            continue;
        asked.push_back(&c);
        values.insert(values.end(), {Code(p.row.codes.station), Code(p.row.codes.channel),
                                     Code(p.row.codes.network), Code(p.row.codes.location)});
    }
    if (asked.size() < 2) return true;
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < asked.size(); ++k)
        sql += std::string(k ? "," : "") +
               "(SELECT COUNT(*) FROM CALIBRATION WHERE STA=? AND CHAN=? AND NETWORK=? AND "
               "LOCATION=?)";
    sql += ";";
    Statement stmt(db);
    const bool prepared = stmt.Prepare(sql);
    // The columns are bound once prepared, so a kept statement of this text can serve.
    std::vector<DoubleColumn*> counts;
    for (std::size_t k = 0; k < asked.size(); ++k)
        counts.push_back(&stmt.BindDoubleColumn(static_cast<SQLUSMALLINT>(k + 1)));
    if (!prepared || !stmt.Execute(values)) return Fail(db, stmt, f);
    const bool fetched = stmt.Fetch();
    for (std::size_t k = 0; k < asked.size(); ++k)
        asked[k]->hasRows = fetched && !counts[k]->isNull() && counts[k]->value > 0;
    return true;
}

// The interval write of `p` over the rows of a decided channel, as its statements would do it:
// the rows it covers deleted, the earlier ones reaching into it closed at its start, then the
// new row, or the refusal of the rows left.  None when it cannot be decided here (a row of that
// start lacks the text of this family and would be filled, or a time the server might keep
// otherwise): nothing is changed, and the statements run.
std::optional<bool> DecideWrite(std::vector<KnownRow>& rows, PlannedStore& p,
                                const SQL_TIMESTAMP_STRUCT& now, DiagnosticRecord& f) {
    const Interval& added = p.chosen;
    if (!KeptAsBound(added) || !KeptAsBound(now)) return std::nullopt;
    for (const KnownRow& r : rows)
        if (CompareTimes(r.interval.start, added.start) == 0 && r.row->sac != p.row.sac)
            return std::nullopt;
    std::vector<KnownRow> left;
    long deleted = 0, closed = 0;
    for (KnownRow r : rows) {
        if (CoveredByWrite(r.interval, added, now)) {
            ++deleted;
            continue;
        }
        if (ClosedByWrite(r.interval, added)) {
            r.interval.end = added.start;
            ++closed;
        }
        left.push_back(r);
    }
    std::stable_sort(left.begin(), left.end(), [](const KnownRow& a, const KnownRow& b) {
        return CompareTimes(a.interval.start, b.interval.start) < 0;
    });
    // (A row of the same start is left only when it overlaps the new one.)
    std::vector<Interval> intervals;
    for (const KnownRow& r : left) intervals.push_back(r.interval);
    p.queried = p.some = true;
    p.written = {};
    if (std::string refusal = RefusalOf(intervals, added); !refusal.empty())
        return Refuse(std::move(refusal), f);
    p.written.deleted = deleted;
    p.written.closed = closed;
    left.push_back({added, &p.row, now});
    rows = std::move(left);
    return true;
}

// The codes as a server may compare them: letters of either case alike and blanks at the end
// left out.  None for a code outside ASCII, which a server's collation may match otherwise.
std::optional<std::array<std::string, 4>> LooseKey(const ChannelId& c) {
    std::array<std::string, 4> key{c.network, c.location, c.station, c.channel};
    for (std::string& code : key) {
        for (char& ch : code) {
            if (static_cast<unsigned char>(ch) >= 0x80) return std::nullopt;
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        }
        while (!code.empty() && code.back() == ' ') code.pop_back();
    }
    return key;
}

// The unit's channels, each marked decidable when the server keeps their times as bound and
// no other channel of the unit might be the same one to the server.
std::map<ChannelKey, UnitChannel> UnitChannels(const std::vector<PlannedStore>& planned,
                                               bool keepsWholeSeconds) {
    std::map<ChannelKey, UnitChannel> channels;
    std::map<std::array<std::string, 4>, int> loose;  // channels of each loose key
    for (const PlannedStore& p : planned) {
        const auto [it, added] = channels.try_emplace(KeyOf(p.row.codes));
        if (!added) continue;
        const auto key = LooseKey(p.row.codes);
        it->second.decidable = keepsWholeSeconds && key;
        if (key) ++loose[*key];
    }
    for (const PlannedStore& p : planned)
        if (const auto key = LooseKey(p.row.codes); key && loose[*key] > 1)
            channels[KeyOf(p.row.codes)].decidable = false;
    return channels;
}

// The epochs' statements in one unit.  A channel's first epoch asks for its rows; when the
// channel had none, every later epoch of it is decided on the rows the epochs before it left,
// without statements, and the channel's rows are inserted together at the end.  Where an epoch
// cannot be decided so (or the channel had rows, or the server keeps times otherwise), its
// channel's rows so far are inserted and it runs its own statements as StoreInUnit, and so does
// every later epoch of that channel.  `failedAt` is set to the epoch whose own statements
// failed; it stays empty for a failure of the rows inserted together.
bool StorePanelsInUnit(const DbConnection& db, std::vector<PlannedStore>& planned,
                       bool keepsWholeSeconds, std::optional<std::size_t>& failedAt,
                       DiagnosticRecord& f) {
    std::map<ChannelKey, UnitChannel> channels = UnitChannels(planned, keepsWholeSeconds);
    // The unit's channels are asked together: on a server a query is a round trip, and even in
    // the process each one costs its own execution.  A unit with a code outside ASCII asks each
    // channel at its first epoch: a server's collation might match two channels the loose keys
    // tell apart.
    const bool askTogether =
        std::all_of(planned.begin(), planned.end(),
                    [](const PlannedStore& p) { return LooseKey(p.row.codes).has_value(); });
    // The channel's rows so far into the table, before a statement of its own meets them.
    auto writeOut = [&](UnitChannel& c) {
        std::vector<const KnownRow*> rows;
        for (const KnownRow& r : c.rows) rows.push_back(&r);
        c.decided = false;
        failedAt.reset();
        const bool ok = InsertKnownRows(db, rows, f);
        c.rows.clear();
        return ok;
    };
    for (std::size_t i = 0; i < planned.size(); ++i) {
        PlannedStore& p = planned[i];
        UnitChannel& c = channels[KeyOf(p.row.codes)];
        p.queried = p.some = false;
        p.written = {};
        // An empty text might be stored as NULL: the rows' columns would no longer be known.
        if (p.row.text.empty()) c.decidable = false;
        if (c.decided && c.decidable) {
            const SQL_TIMESTAMP_STRUCT now = NowTimestamp();
            failedAt = i;
            if (const std::optional<bool> done = DecideWrite(c.rows, p, now, f)) {
                if (!*done) return false;
                continue;
            }
        }
        if (!c.rows.empty() && !writeOut(c)) return false;
        c.decided = false;
        failedAt = i;
        if (c.asked || !c.decidable) {
            c.asked = true;
            if (!StoreInUnit(db, p, f)) return false;
            continue;
        }
        // The channel's first epoch: its rows asked; without any, the first row.
        if (askTogether && !c.hasRows && !AskUnitRows(db, planned, i, channels, f)) return false;
        c.asked = true;
        const SQL_TIMESTAMP_STRUCT now = NowTimestamp();
        bool touchable = false;
        if (c.hasRows && !*c.hasRows)
            p.some = false;
        else if (!QueryChannelRows(db, p.row.codes, p.chosen, p.row.sac, now, p.some, touchable,
                                   f))
            return false;
        p.queried = true;
        if (p.some) {
            if (!WriteTouching(db, p.row, p.chosen, touchable, now, p.written, f)) return false;
            continue;
        }
        if (IsReversed(p.interval)) return Refuse(ReversedRefusal(p.interval), f);
        if (!KeptAsBound(p.interval)) {
            if (!InsertRow(db, p.row, p.interval, now, f)) return false;
            continue;
        }
        c.decided = true;
        c.rows.push_back({p.interval, &p.row, now});
    }
    failedAt.reset();
    std::vector<const KnownRow*> rows;
    for (const auto& [key, c] : channels)
        for (const KnownRow& r : c.rows) rows.push_back(&r);
    return InsertKnownRows(db, rows, f);
}

}  // namespace

std::vector<StoreOutcome> StoreChannelsAtOnce(DbConnection& db,
                                              std::span<const StoreRequest> requests,
                                              const IntervalProposal& propose,
                                              std::optional<EpochFailure>* failed) {
    if (failed) failed->reset();
    // A MySQL server before 5.7 (MariaDB before 10.0.2) holds one named lock a session: a
    // second GET_LOCK would give back the first.
    if (requests.size() < 2 || !db.IsOpen() || !db.LocksSeveralChannels()) return {};
    std::vector<PlannedStore> planned(requests.size());
    std::vector<ChannelKey> channels;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        PlannedStore& p = planned[i];
        if (!RequestRow(requests[i], p.outcome, p.row, p.interval)) return {};
        Propose(p, propose);
    }
    // (RunLockedWrite takes each channel's lock once.)
    for (const PlannedStore& p : planned) channels.push_back(KeyOf(p.row.codes));
    const bool keepsWholeSeconds = KeepsWholeSeconds(db);
    std::optional<std::size_t> failedAt;
    DiagnosticRecord failure;
    const bool ok = RunLockedWrite(
        db, channels,
        [&](DiagnosticRecord& f) {
            failedAt.reset();
            return StorePanelsInUnit(db, planned, keepsWholeSeconds, failedAt, f);
        },
        failure);
    if (!ok) {
        // The epoch whose own statements failed met what its own unit after the epochs before
        // it would have met: its outcome is that unit's.
        if (failed && failedAt)
            *failed = EpochFailure{*failedAt, ReportStore(db, false, failure, planned[*failedAt])};
        return {};
    }
    std::vector<StoreOutcome> outcomes;
    for (const PlannedStore& p : planned) outcomes.push_back(ReportStore(db, true, {}, p));
    return outcomes;
}

IntervalFaults FindIntervalFaults(const DbConnection& db) {
    IntervalFaults found;
    Statement stmt(db);
    if (!stmt.ok()) {
        found.notices.push_back(FailureNotice(db, FailureOf(db)));
        return found;
    }
    TextColumn& network = stmt.BindTextColumn(1, kCodeSize);
    TextColumn& location = stmt.BindTextColumn(2, kCodeSize);
    TextColumn& station = stmt.BindTextColumn(3, kCodeSize);
    TextColumn& channel = stmt.BindTextColumn(4, kCodeSize);
    TimestampColumn& start = stmt.BindTimestampColumn(5);
    TimestampColumn& end = stmt.BindTimestampColumn(6);
    if (!stmt.ExecDirect("SELECT NETWORK,LOCATION,STA,CHAN,STARTDATE,ENDDATE FROM CALIBRATION "
                         "ORDER BY NETWORK,LOCATION,STA,CHAN,STARTDATE;")) {
        found.notices.push_back(FailureNotice(db, stmt.Failure()));
        return found;
    }
    ChannelId current;
    std::optional<Interval> reach;  // of the channel's rows so far, the one reaching furthest
    while (stmt.Fetch()) {
        const ChannelId codes{network.str(), station.str(), location.str(), channel.str()};
        if (codes != current) reach.reset();
        current = codes;
        Interval row{start.value, std::nullopt};
        if (!end.isNull()) row.end = end.value;
        if (IsReversed(row)) {
            found.faults.push_back({codes, row, std::nullopt});
            continue;
        }
        if (reach && Overlaps(*reach, row)) found.faults.push_back({codes, row, reach});
        if (!reach || (reach->end && (!row.end || CompareTimes(*row.end, *reach->end) > 0)))
            reach = row;
    }
    found.read = true;
    return found;
}

std::string IntervalFaultLine(const IntervalFault& fault) {
    const ChannelId& c = fault.codes;
    std::string line = c.network + "\t" + c.location + "\t" + c.station + "\t" + c.channel + "\t" +
                       IntervalWords(fault.row) + "\t";
    if (fault.other) return line + OverlapRefusal(*fault.other);
    return line + Tr("Начало записи не раньше её конца");
}

}  // namespace veskarin
