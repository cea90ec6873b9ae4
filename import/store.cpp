#include "import/store.h"

#include <sql.h>
#include <sqlext.h>

#include "db/statement.h"
#include "db/transaction.h"
#include "formats/file_header.h"
#include "formats/numbers.h"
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

// Prepares and binds the insert of `row`; the caller executes it.
bool PrepareInsert(Statement& stmt, const ResponseRow& row, const StoredInterval& interval,
                   const SQL_TIMESTAMP_STRUCT& loadDate) {
    if (!stmt.Prepare(InsertStatement(row.sac, interval.end.has_value()))) return false;
    SQLUSMALLINT n = 1;
    stmt.BindCode(n++, row.codes.network);
    stmt.BindCode(n++, row.codes.location);
    stmt.BindCode(n++, row.codes.station);
    stmt.BindCode(n++, row.codes.channel);
    stmt.BindTimestamp(n++, interval.start);
    if (interval.end) stmt.BindTimestamp(n++, *interval.end);
    stmt.BindDouble(n++, row.sens);
    stmt.BindShort(n++, row.sensUnit);
    stmt.BindDouble(n++, row.freq);
    stmt.BindShort(n++, row.freqUnit);
    stmt.BindResponseText(n++, ToStoredForm(row.text));
    stmt.BindTimestamp(n++, loadDate);
    return true;
}

void BindCodesNscl(Statement& stmt, const ChannelCodes& c, SQLUSMALLINT first) {
    stmt.BindCode(first, c.network);
    stmt.BindCode(first + 1, c.station);
    stmt.BindCode(first + 2, c.channel);
    stmt.BindCode(first + 3, c.location);
}

void BindCodesNlsc(Statement& stmt, const ChannelCodes& c, SQLUSMALLINT first) {
    stmt.BindCode(first, c.network);
    stmt.BindCode(first + 1, c.location);
    stmt.BindCode(first + 2, c.station);
    stmt.BindCode(first + 3, c.channel);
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

ExistingRows QueryExistingRows(DbConnection& db, const ChannelCodes& codes) {
    Statement stmt(db);
    if (!stmt.ok()) return ExistingRows::QueryFailed;
    bool executed = stmt.Prepare("SELECT STARTDATE,ENDDATE FROM CALIBRATION WHERE STA=? AND "
                                 "CHAN=? AND NETWORK=? AND LOCATION=?;");
    if (executed) {
        stmt.BindCode(1, codes.station);
        stmt.BindCode(2, codes.channel);
        stmt.BindCode(3, codes.network);
        stmt.BindCode(4, codes.location);
        executed = stmt.Execute();
    }
    if (!executed) {
        db.Boxes().MessageBox(stmt.Diagnostic(), kUnknownError, MB_ICONEXCLAMATION);
        return ExistingRows::QueryFailed;
    }
    return stmt.Fetch() ? ExistingRows::Some : ExistingRows::None;
}

bool InsertResponseRow(DbConnection& db, const ResponseRow& row, const StoredInterval& interval) {
    Statement stmt(db);
    if (!stmt.ok()) return false;
    if (PrepareInsert(stmt, row, interval, NowTimestamp()) && stmt.Execute()) {
        db.Boxes().MessageBox(kWriteDone, kDirectCaption, MB_ICONINFORMATION);
        return true;
    }
    db.Boxes().MessageBox(std::string(kWriteFailed) + "\r\n" + stmt.Diagnostic(), kDirectCaption,
                          MB_ICONEXCLAMATION);
    return false;
}

std::vector<std::string> IntervalEntries(DbConnection& db, const ChannelCodes& codes) {
    std::vector<std::string> entries;
    Statement stmt(db);
    if (!stmt.ok()) return entries;
    TimestampColumn& start = stmt.BindTimestampColumn(1);
    TimestampColumn& end = stmt.BindTimestampColumn(2);
    bool executed = stmt.Prepare("SELECT DISTINCT STARTDATE,ENDDATE FROM CALIBRATION WHERE "
                                 "NETWORK=? AND STA=? AND CHAN=? AND LOCATION=? ORDER BY "
                                 "STARTDATE DESC;");
    if (executed) {
        BindCodesNscl(stmt, codes, 1);
        executed = stmt.Execute();
    }
    if (!executed) {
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
    if (entry.find("до") == std::string_view::npos && parts.end) edits.end = *parts.end;
    return edits;
}

bool FindFillableRow(DbConnection& db, const ChannelCodes& codes,
                     const SQL_TIMESTAMP_STRUCT& start, bool sac) {
    Statement stmt(db);
    if (!stmt.ok()) return false;
    bool executed = stmt.Prepare(
        sac ? "SELECT SAC FROM CALIBRATION WHERE NETWORK=? AND STA=? AND CHAN=? AND LOCATION=? "
              "AND STARTDATE=? AND SAC IS NULL;"
            : "SELECT FAP FROM CALIBRATION WHERE NETWORK=? AND STA=? AND CHAN=? AND LOCATION=? "
              "AND STARTDATE=? AND FAP IS NULL;");
    if (executed) {
        BindCodesNscl(stmt, codes, 1);
        stmt.BindTimestamp(5, start, TimestampCType::Older);
        executed = stmt.Execute();
    }
    if (!executed) {
        db.Boxes().MessageBox(stmt.Diagnostic(), kUnknownError, MB_ICONEXCLAMATION);
        return false;
    }
    return stmt.Fetch();
}

IntervalWriteResult WriteInterval(DbConnection& db, const ResponseRow& row,
                                  std::string_view startText, std::string_view endText) {
    IntervalWriteResult result;
    Transaction unit(db);
    // Nothing of a failed write stays: it is rolled back before the operator reads why.
    auto fail = [&](const std::string& diagnostic) {
        unit.Rollback();
        db.Boxes().MessageBox(std::string(kWriteFailed) + "\r\n" + diagnostic, kIntervalCaption,
                              MB_ICONEXCLAMATION);
        return result;
    };
    if (!unit.started()) return fail(DiagnosticOf(db));
    const SQL_TIMESTAMP_STRUCT now = NowTimestamp();
    StoredInterval interval;
    interval.start = ParseTimestamp(startText);
    if (!endText.empty()) interval.end = ParseTimestamp(endText);
    const ChannelCodes& c = row.codes;

    if (FindFillableRow(db, c, interval.start, row.sac)) {
        // The row of that start lacks this family's text: it receives the text and the
        // calibration value; its interval, units and load date stay.
        Statement fill(db);
        bool done = fill.Prepare(
            row.sac ? "UPDATE CALIBRATION SET SAC=?,SENS=?,FREQ=? WHERE NETWORK=? AND "
                      "LOCATION=? AND STA=? AND CHAN=? AND STARTDATE=?;"
                    : "UPDATE CALIBRATION SET FAP=?,SENS=?,FREQ=? WHERE NETWORK=? AND "
                      "LOCATION=? AND STA=? AND CHAN=? AND STARTDATE=?;");
        if (done) {
            fill.BindResponseText(1, row.text);
            fill.BindDouble(2, row.sens);
            fill.BindDouble(3, row.freq);
            BindCodesNlsc(fill, c, 4);
            fill.BindTimestamp(8, interval.start);
            done = fill.Execute();
        }
        if (!done) return fail(fill.ok() ? fill.Diagnostic() : DiagnosticOf(db));
        result.filled = true;
    } else {
        Statement remove(db);
        bool done;
        if (interval.end) {
            done = remove.Prepare("DELETE FROM CALIBRATION WHERE NETWORK=? AND LOCATION=? AND "
                                  "STA=? AND CHAN=? AND (STARTDATE BETWEEN ? AND ?) AND "
                                  "(ENDDATE BETWEEN ? AND ?);");
            if (done) {
                BindCodesNlsc(remove, c, 1);
                remove.BindTimestamp(5, interval.start);
                remove.BindTimestamp(6, *interval.end);
                remove.BindTimestamp(7, interval.start);
                remove.BindTimestamp(8, *interval.end);
            }
        } else {
            done = remove.Prepare("DELETE FROM CALIBRATION WHERE NETWORK=? AND LOCATION=? AND "
                                  "STA=? AND CHAN=? AND (STARTDATE BETWEEN ? AND ?);");
            if (done) {
                BindCodesNlsc(remove, c, 1);
                remove.BindTimestamp(5, interval.start);
                remove.BindTimestamp(6, now);
            }
        }
        done = done && remove.Execute();
        if (!done) return fail(remove.ok() ? remove.Diagnostic() : DiagnosticOf(db));
        result.deleted = remove.RowCount();

        Statement close(db);
        done = close.Prepare("UPDATE CALIBRATION SET ENDDATE=? WHERE NETWORK=? AND LOCATION=? "
                             "AND STA=? AND CHAN=? AND STARTDATE<? AND (ENDDATE>? OR ENDDATE "
                             "IS NULL)");
        if (done) {
            close.BindTimestamp(1, interval.start);
            BindCodesNlsc(close, c, 2);
            close.BindTimestamp(6, interval.start);
            close.BindTimestamp(7, interval.start);
            done = close.Execute();
        }
        if (!done) return fail(close.ok() ? close.Diagnostic() : DiagnosticOf(db));
        result.closed = close.RowCount();

        Statement insert(db);
        done = PrepareInsert(insert, row, interval, now) && insert.Execute();
        if (!done) return fail(insert.ok() ? insert.Diagnostic() : DiagnosticOf(db));
    }

    std::string error;
    if (!unit.Commit(&error)) return fail(error);
    result.ok = true;
    db.Boxes().MessageBox(kWriteDone, kIntervalCaption, MB_ICONINFORMATION);
    return result;
}

StoreOutcome StoreResponse(DbConnection& db, const PanelValues& panel, const IntervalChoice& choose) {
    StoreOutcome outcome;
    ResponseRow row;
    row.sensUnit = SensUnitCode(panel.calibUnits);
    row.freqUnit = FreqUnitCode(panel.freqUnits);
    row.codes = StoredCodes(panel.network, panel.station, panel.channel, panel.location);
    outcome.codes = row.codes;
    const std::string timeText = panel.time.substr(0, kTimeTextLength);
    if (timeText.empty() || row.codes.station.empty() || row.codes.channel.empty()) {
        db.Boxes().MessageBox(TrNoop("Для занесения в базу необходимо заполнить поля Станция, Канал и Время!"),
                              {}, MB_ICONINFORMATION | MB_OK);
        outcome.step = StoreStep::Refused;
        return outcome;
    }
    if (!db.IsOpen()) return outcome;

    const StoredInterval interval = IntervalFromTimeText(timeText);
    row.freq = LenientAtof(panel.freq);
    row.sens = 1e9 / LenientAtof(panel.calib);
    row.text = panel.text.substr(0, kResponseTextSize - 1);
    row.sac = panel.fileFormat == FILE_SAC;

    switch (QueryExistingRows(db, row.codes)) {
    case ExistingRows::QueryFailed: return outcome;
    case ExistingRows::Some: {
        const std::optional<IntervalWriteResult> written = choose(row, interval);
        if (!written) {
            outcome.step = StoreStep::Cancelled;
        } else {
            outcome.written = *written;
            outcome.step = StoreStep::Written;
        }
        return outcome;
    }
    case ExistingRows::None:
        if (InsertResponseRow(db, row, interval)) outcome.step = StoreStep::Inserted;
        return outcome;
    }
    return outcome;
}

}  // namespace veskarin
