/*
 * Exercises the store that writes calibration responses and keeps the time intervals of a
 * channel's rows in order, running it against real database engines. Rows are prepared and read
 * back over the admin connection, while the calls under test go over db, so what is checked is
 * what reached the table. Fixture wrappers put the returned notices on recorded message boxes, and
 * the tests compare their texts, captions and icons. The larger tests run the same epochs through
 * several ways of storing them and expect the same rows and the same words from each. The final
 * test needs no database and checks the cutting of codes, the unit codes and the reading of time
 * texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "boxes/message_box.h"
#include "db/statement.h"
#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "import/interval_rules.h"
#include "import/store.h"
#include "tests/db/test_databases.h"
#include "tests/support/calibration_row.h"

namespace veskarin::test {
namespace {

// Compared as a whole text: a write counts as done only when exactly these words are said.
constexpr const char* kDone = "Запись прошла успешно!";
// Compared only as the beginning of a text, because the driver's own words follow it and differ
// between engines.
constexpr const char* kFailedPrefix = "При попытке записи в базу произошла ошибка:\r\n";

// Midnight of January 1st, so a row put with 2000 and 2005 reads back as "2000.01.01 00:00:00 /
// 2005.01.01 00:00:00".
SQL_TIMESTAMP_STRUCT Ts(int year) { return MakeTimestamp(year, 1, 1); }

// Ties the store calls to the two connections and to the recorded boxes. Each wrapper shows the
// notices of its outcome before it returns the plain result, so a test can look at both
// afterwards. Tests that must prove the store shows nothing by itself call the store functions
// directly instead.
class StoreTest : public SchemaEngineTest {
protected:
    // A response ready to be stored. Its sensitivity of 2.5 differs from the 7 of rows made by
    // Put, which lets Table tell a newly written row from one that was there before.
    ResponseRow Row(bool sac = true, std::string text = "ZEROS 0\r\nPOLES 0\r\nCONSTANT 1") {
        ResponseRow row;
        row.codes = StoredCodes("XX", "ABC", "BHZ", "00");
        row.sens = 2.5;
        row.sensUnit = 1;
        row.freq = 1;
        row.freqUnit = 0;
        row.text = std::move(text);
        row.sac = sac;
        return row;
    }

    // A stored row made through the program's own binding of timestamps, so every engine
    // holds it in the form the program writes.
    void Put(int startYear, std::optional<int> endYear, const char* sac, const char* fap) {
        // SENS 7 marks the row as stored beforehand. The load date of 1999 lies before the starts
        // used with Put, so a later check of LDDATE > STARTDATE holds only for a row that was
        // written anew.
        CalibrationRow row{.network = "XX",
                           .location = "00",
                           .station = "ABC",
                           .channel = "BHZ",
                           .start = Ts(startYear),
                           .sens = 7,
                           .loadDate = Ts(1999)};
        // Without an end the column stays NULL, which is how an open interval is stored.
        if (endYear) row.end = Ts(*endYear);
        // A null text leaves its column NULL. Rows with only a FAP text are needed for the case
        // where the store fills in the other text instead of replacing the row.
        if (sac) row.sac = sac;
        if (fap) row.fap = fap;
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it. The test then goes
        // on with fewer rows and reports further mismatches, so the first failure is the one to
        // read.
        ASSERT_TRUE(PutCalibrationRow(admin, row, error)) << error;
    }
    // A ends at the very moment B starts. Touching rows like these do not overlap, and most
    // interval cases are worked out from this pair.
    void PutAB(const char* aSac = "A", const char* aFap = nullptr) {
        Put(2000, 2005, aSac, aFap);            // A
        Put(2005, std::nullopt, "B", nullptr);  // B
    }

    // Every row of the channel as "start / end|SAC|FAP|SENS", earliest first.
    std::vector<std::string> Table() {
        // The columns are bound once before the query runs, and each Fetch refreshes the same
        // column objects. The references must therefore be read inside the loop, before the next
        // row replaces their values.
        std::vector<std::string> rows;
        Statement stmt(admin);
        TimestampColumn& start = stmt.BindTimestampColumn(1);
        TimestampColumn& end = stmt.BindTimestampColumn(2);
        TextColumn& sac = stmt.BindTextColumn(3, kResponseTextSize);
        TextColumn& fap = stmt.BindTextColumn(4, kResponseTextSize);
        DoubleColumn& sens = stmt.BindDoubleColumn(5);
        // An EXPECT rather than an ASSERT, because ASSERT can only be used in functions that
        // return nothing. After a failed query the list is simply whatever could be fetched.
        EXPECT_TRUE(
            stmt.ExecDirect("SELECT STARTDATE,ENDDATE,SAC,FAP,SENS FROM CALIBRATION "
                            "ORDER BY NETWORK,STA,STARTDATE"));
        while (stmt.Fetch()) {
            // NULL is spelled out, so an absent text differs from an empty one. SENS loses its
            // fraction in the cast: 2.5 is shown as 2 and 7 as 7. Line breaks within a stored text
            // come back as "|", so one text can look like several fields.
            rows.push_back(FormatTimestamp(start.value) + " / " +
                           (end.isNull() ? "NULL" : FormatTimestamp(end.value)) + "|" +
                           (sac.isNull() ? "NULL" : sac.str()) + "|" +
                           (fap.isNull() ? "NULL" : fap.str()) + "|" +
                           std::to_string(static_cast<int>(sens.value)));
        }
        return rows;
    }

    // The calls under test, their notices shown on the recorded boxes as the window shows
    // them.
    ExistingRows Existing(const ChannelId& codes) {
        // The notices have to be shown even when the rows answer is the only thing a test wants,
        // since some tests count every box.
        const ExistingRowsOutcome o = QueryExistingRows(db, codes);
        ShowNotices(boxes, o.notices);
        return o.rows;
    }
    bool Insert(const ResponseRow& row, const Interval& interval) {
        const FirstRowOutcome o = InsertResponseRow(db, row, interval);
        ShowNotices(boxes, o.notices);
        // Any step other than Inserted is reported as false; the reason is then found on the
        // boxes.
        return o.step == FirstRow::Inserted;
    }
    std::vector<std::string> Entries(const ChannelId& codes) {
        const IntervalList list = IntervalEntries(db, codes);
        ShowNotices(boxes, list.notices);
        return list.entries;
    }
    IntervalWriteResult Write(const ResponseRow& row, std::string_view start,
                              std::string_view end) {
        const IntervalWriteOutcome o = WriteInterval(db, row, start, end);
        ShowNotices(boxes, o.notices);
        return o.result;
    }
    // The refusal the interval dialog foresees from the rows it lists for the edits.
    std::string Foreseen(const ResponseRow& row, std::string_view start, std::string_view end) {
        // An empty end text means an open interval, the same convention Write takes. Nothing is
        // written here: the rows are listed, the rule is applied to them, and an empty answer
        // means that no refusal is expected.
        Interval interval{ParseTimestamp(start), std::nullopt};
        if (!end.empty()) interval.end = ParseTimestamp(end);
        return IntervalWriteRefusal(IntervalEntries(db, row.codes).rows, interval, row.sac,
                                    NowTimestamp());
    }
    // Takes the outcome and hands it back, so it can be wrapped round a store call in the middle
    // of an expression.
    StoreOutcome Shown(StoreOutcome o) {
        ShowNotices(boxes, o.notices);
        return o;
    }

    std::vector<std::string> Texts() {
        std::vector<std::string> t;
        for (const auto& b : boxes.boxes) t.push_back(b.text);
        return t;
    }
};

// Covers the path for a channel with no rows yet, where the response goes in without a choice of
// interval. The same channel must answer None before the insert and Some after it.
TEST_P(StoreTest, FirstRowIsInsertedAtOnceWithOrWithoutEnd) {
    const ResponseRow row = Row();
    EXPECT_EQ(Existing(row.codes), ExistingRows::None);
    ASSERT_TRUE(Insert(row, IntervalFromTimeText("2005.01.01 00:00:00")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, kDone);
    EXPECT_EQ(boxes.boxes[0].caption, "Запись информации в базу данных");
    EXPECT_EQ(boxes.boxes[0].icon(), MB_ICONINFORMATION);

    // Another station makes this a channel of its own, so it is again a first row although it has
    // the same start as the one above.
    ResponseRow fap = Row(false, "1 2 3\r\n4 5 6");
    fap.codes.station = "ABD";
    ASSERT_TRUE(Insert(fap, IntervalFromTimeText("2005.01.01 00:00:00 / 2006.01.01 00:00:00")));
    // A response fills only the column of its kind: the SAC row has NULL for FAP and the FAP row
    // has NULL for SAC. The trailing 2 is the sensitivity of 2.5 cut by Table.
    EXPECT_EQ(Table(), (std::vector<std::string>{
                           "2005.01.01 00:00:00 / NULL|ZEROS 0|POLES 0|CONSTANT 1|NULL|2",
                           "2005.01.01 00:00:00 / 2006.01.01 00:00:00|NULL|1 2 3|4 5 6|2",
                       }));
    EXPECT_EQ(Rows("SELECT NETWORK,LOCATION,STA,CHAN,ID_SENS,ID_FREQ FROM CALIBRATION "
                   "ORDER BY STA"),
              (std::vector<std::string>{"XX|00|ABC|BHZ|1|0", "XX|00|ABD|BHZ|1|0"}));
    // Table hides the fraction, so the exact values of 2.5 and 1 are checked in the database
    // itself.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION WHERE FREQ=1 AND SENS=2.5"), 2);
    EXPECT_EQ(Existing(row.codes), ExistingRows::Some);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION WHERE LDDATE IS NULL"), 0);
}

TEST_P(StoreTest, DefaultsAndCutCodesAreWhatIsStored) {
    ResponseRow row = Row();
    // Both codes left empty take their defaults, and the nine letters of the station are cut to
    // seven. The row must hold these replaced codes, since later lookups of the channel go by
    // them.
    row.codes = StoredCodes("", "ABCDEFGHI", "BHZ", "");
    ASSERT_TRUE(Insert(row, IntervalFromTimeText("2005.01.01 00:00:00")));
    EXPECT_EQ(Rows("SELECT NETWORK,LOCATION,STA FROM CALIBRATION"),
              (std::vector<std::string>{"KQZ|??|ABCDEFG"}));
}

TEST_P(StoreTest, IntervalListShowsLatestFirstWithOpenEnd) {
    PutAB();
    // The list runs from latest to earliest, the reverse of Table. The open row shows words in
    // place of an end.
    EXPECT_EQ(Entries(Row().codes),
              (std::vector<std::string>{"2005.01.01 00:00:00 / до настоящего времени",
                                        "2000.01.01 00:00:00 / 2005.01.01 00:00:00"}));
    // Going back from a list entry to the edits, the words for an open end become an empty end
    // text. That is the form in which the write expects an open interval; the words themselves
    // would not be a time.
    const IntervalEdits open = EditsForIntervalEntry("2005.01.01 00:00:00 / до настоящего времени");
    EXPECT_EQ(open.start, "2005.01.01 00:00:00");
    EXPECT_EQ(open.end, "");
    const IntervalEdits closed = EditsForIntervalEntry("2000.01.01 00:00:00 / 2005.01.01 00:00:00");
    EXPECT_EQ(closed.start, "2000.01.01 00:00:00");
    EXPECT_EQ(closed.end, "2005.01.01 00:00:00");
}

// The interval rules over rows A [2000, 2005] and B [2005, open].
TEST_P(StoreTest, NewIntervalDeletesClosesAndInserts) {
    // One new interval and what it must do to A and B. Open from 2010 only closes B at 2010. Open
    // from 2003 closes A at 2003 and deletes B, which starts inside it. From 2003 to 2004 closes A
    // at 2003 and leaves B alone; the time from 2004 to 2005 is then covered by no row, because
    // the rest of A is not put back.
    struct Case {
        const char* start;
        const char* end;
        const char* aSac;
        const char* aFap;
        // True when a row of exactly the same interval lacked the text of this kind and received
        // it. Such a write neither deletes nor closes a row, so both counts are 0.
        bool filled;
        long deleted, closed;
        std::vector<std::string> table;
    };
    // clang-format off
    const Case cases[] = {
        {"2010.01.01 00:00:00", "", "A", nullptr, false, 0, 1,
         {"2000.01.01 00:00:00 / 2005.01.01 00:00:00|A|NULL|7",
          "2005.01.01 00:00:00 / 2010.01.01 00:00:00|B|NULL|7",
          "2010.01.01 00:00:00 / NULL|S|NULL|2"}},
        {"2003.01.01 00:00:00", "", "A", nullptr, false, 1, 1,
         {"2000.01.01 00:00:00 / 2003.01.01 00:00:00|A|NULL|7",
          "2003.01.01 00:00:00 / NULL|S|NULL|2"}},
        {"2003.01.01 00:00:00", "2004.01.01 00:00:00", "A", nullptr, false, 0, 1,
         {"2000.01.01 00:00:00 / 2003.01.01 00:00:00|A|NULL|7",
          "2003.01.01 00:00:00 / 2004.01.01 00:00:00|S|NULL|2",
          "2005.01.01 00:00:00 / NULL|B|NULL|7"}},
        // A's own interval chosen while A holds a SAC text: A is replaced, its FAP text with it.
        {"2000.01.01 00:00:00", "2005.01.01 00:00:00", "A", "F", false, 1, 0,
         {"2000.01.01 00:00:00 / 2005.01.01 00:00:00|S|NULL|2",
          "2005.01.01 00:00:00 / NULL|B|NULL|7"}},
        // A holds only a FAP text: it receives the SAC text and keeps everything else.
        {"2000.01.01 00:00:00", "2005.01.01 00:00:00", nullptr, "F", true, 0, 0,
         {"2000.01.01 00:00:00 / 2005.01.01 00:00:00|S|F|2",
          "2005.01.01 00:00:00 / NULL|B|NULL|7"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Two cases share the same start and end and differ only in what A holds, so the trace
        // names that too.
        SCOPED_TRACE(std::string(c.start) + " / " + c.end + (c.aSac ? " A:SAC" : " A:FAP"));
        Exec("DELETE FROM CALIBRATION");
        boxes.Clear();
        // Rows are put back for each case, because the case before has changed them.
        PutAB(c.aSac, c.aFap);
        // The interval dialog, from the rows it lists, foresees no refusal.
        EXPECT_EQ(Foreseen(Row(true, "S"), c.start, c.end), "");
        // The text S and SENS 2 mark what this write brought. In the filled case A keeps its dates
        // and its FAP text but shows 2 where it had 7, so the sensitivity comes with the new text.
        const IntervalWriteResult r = Write(Row(true, "S"), c.start, c.end);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.filled, c.filled);
        EXPECT_EQ(r.deleted, c.deleted);
        EXPECT_EQ(r.closed, c.closed);
        // Exactly one box is expected however many rows were deleted or closed: the write speaks
        // once, as a whole.
        EXPECT_EQ(Texts(), std::vector<std::string>{kDone});
        EXPECT_EQ(boxes.boxes[0].caption, "Запись информации в базу");
        EXPECT_EQ(Table(), c.table);
    }
}

TEST_P(StoreTest, StoringTheSameStartAgainReplacesTheRowWithANewLoadDate) {
    Put(2005, std::nullopt, "OLD", nullptr);
    // The open row has the start of the new open interval, so it is deleted rather than closed.
    // Closing it would leave a row that ends where it starts.
    const IntervalWriteResult r = Write(Row(true, "NEW"), "2005.01.01 00:00:00", "");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(Table(), std::vector<std::string>{"2005.01.01 00:00:00 / NULL|NEW|NULL|2"});
    // The old row had a load date of 1999, before its start in 2005. A count of 1 therefore proves
    // that the load date is new and not carried over from the replaced row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION WHERE LDDATE > STARTDATE"), 1);
}

TEST_P(StoreTest, AnIntervalOfAStoredStartRollsBackTheWholeWrite) {
    PutAB();
    // Taken before the write, so that the comparison at the end also notices a closed A, not only
    // a wrong number of rows.
    const auto before = Table();
    // Starts with B and ends before it: B is neither deleted nor closed, A would be closed,
    // and the new row would lie inside B (and share its key): refused, not a key collision.
    const IntervalWriteResult r =
        Write(Row(true, "S"), "2005.01.01 00:00:00", "2006.01.01 00:00:00");
    EXPECT_FALSE(r.ok);
    // The refused flag sets a write turned down by the interval rules apart from one that the
    // database failed.
    EXPECT_TRUE(r.refused);
    ASSERT_EQ(boxes.boxes.size(), 1u) << "one error, no success";
    EXPECT_EQ(boxes.boxes[0].text,
              "Интервал пересекается с записью 2005.01.01 00:00:00 / без конца");
    EXPECT_EQ(boxes.boxes[0].icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(Table(), before);
    // Autocommit is on again: the next direct write lands at once.
    ResponseRow other = Row();
    // A channel without rows, so Insert takes the plain first-row path. The expected count of 3 is
    // A, B and this row.
    other.codes.channel = "BHN";
    ASSERT_TRUE(Insert(other, IntervalFromTimeText("2001.01.01 00:00:00")));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 3);
}

// Makes the deleting step fail in the engine while reading and writing still work, to show that a
// write stopped half way leaves no trace.
TEST_P(StoreTest, FailingDeleteLeavesTheTableAsItWas) {
    PutAB();
    const auto before = Table();
    // SQLite has no user accounts to take the right from, so a trigger aborts the deletion. The
    // other engines connect as a user who is granted everything the write needs except DELETE.
    if (engine().kind == DBMS_SQLITE) {
        Exec(
            "CREATE TRIGGER CALIBRATION_NO_DELETE BEFORE DELETE ON CALIBRATION BEGIN "
            "SELECT RAISE(ABORT, 'deleting is not allowed'); END");
    } else {
        // MySQL names an account by user and host together, so the host has to be part of the
        // grant.
        const std::string who = engine().kind == DBMS_MYSQL
                                    ? std::string("'") + engine().limitedUser + "'@'127.0.0.1'"
                                    : std::string(engine().limitedUser);
        Exec("GRANT SELECT, INSERT, UPDATE ON CALIBRATION TO " + who);
        // Only the connection under test changes to the limited user. The admin connection keeps
        // its rights and can still read the table and revoke the grant.
        db.Disconnect();
        db.SetSettings(engine().dsn, engine().limitedUser, engine().password);
        ASSERT_TRUE(db.Connect());
    }
    // Open from 2003 has to delete B and close A at 2003. With the deletion failing, neither
    // change may remain.
    const IntervalWriteResult r = Write(Row(true, "S"), "2003.01.01 00:00:00", "");
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // rfind with position 0 can only match at the very beginning, so a result of 0 means that the
    // text starts with the prefix.
    EXPECT_EQ(boxes.boxes[0].text.rfind(kFailedPrefix, 0), 0u) << boxes.boxes[0].text;
    EXPECT_EQ(Table(), before);
    // The grant belongs to the server and not to this test's connection, so it is taken back for
    // the tests that use the same user afterwards. The SQLite branch granted nothing.
    if (engine().kind != DBMS_SQLITE)
        TryExec(std::string("REVOKE ALL ON CALIBRATION FROM ") +
                (engine().kind == DBMS_MYSQL
                     ? std::string("'") + engine().limitedUser + "'@'127.0.0.1'"
                     : std::string(engine().limitedUser)));
}

// Quotes, semicolons and comment marks in the text, in each code and in the typed start must come
// out of the table as they went in, which holds when they travel as bound values.
TEST_P(StoreTest, HostileTextIsStoredAsData) {
    ResponseRow row = Row(true, "ZEROS 0 -- '; DROP TABLE CALIBRATION;--\r\n/* \"x\" */ POLES 0");
    // Each code fits into seven bytes, so nothing is cut and the whole of it can be compared.
    row.codes = StoredCodes("';--", "A'B;C", "\"; --", "'");
    const Interval interval = IntervalFromTimeText("2005.01.01 00:00:00");
    ASSERT_TRUE(Insert(row, interval));
    EXPECT_EQ(Existing(row.codes), ExistingRows::Some);
    // The start carries further words after the time. Only the time counts: the new row starts at
    // 2006.01.01 00:00:00, and the first row is closed there.
    const IntervalWriteResult r =
        Write(row, "2006.01.01 00:00:00'; DELETE FROM CALIBRATION;--", "");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(admin.TableExists("CALIBRATION"));
    // Two rows show that the table survived and that neither statement hidden in the texts was
    // run. Both hold the same response, because the same row was written twice with different
    // starts.
    EXPECT_EQ(Rows("SELECT NETWORK,LOCATION,STA,CHAN,SAC FROM CALIBRATION ORDER BY STARTDATE"),
              (std::vector<std::string>{
                  "';--|'|A'B;C|\"; --|ZEROS 0 -- '; DROP TABLE CALIBRATION;--|/* \"x\" */ POLES 0",
                  "';--|'|A'B;C|\"; --|ZEROS 0 -- '; DROP TABLE CALIBRATION;--|/* \"x\" */ POLES 0",
              }));
    EXPECT_EQ(Entries(row.codes),
              (std::vector<std::string>{"2006.01.01 00:00:00 / до настоящего времени",
                                        "2005.01.01 00:00:00 / 2006.01.01 00:00:00"}));
}

TEST_P(StoreTest, TheWholeLongestTextIsStored) {
    std::string text = "ZEROS 0\r\nPOLES 0\r\nCONSTANT 1\r\n";
    // The beginning takes 30 characters and the rest is filled with sevens up to 131071. Each of
    // the three CR LF pairs takes one character in the column instead of two, which gives the
    // expected 131068.
    text.resize(131071, '7');
    ASSERT_TRUE(Insert(Row(true, text), IntervalFromTimeText("2005.01.01 00:00:00")));
    // stored with its three CR LF written as "|"
    EXPECT_EQ(Count("SELECT LENGTH(SAC) FROM CALIBRATION"), 131071 - 3);
}

// ---- several blocks in one unit ---------------------------------------------------------------

// An epoch of station ABC: "start" or "start / end", SAC or FAP, channel BHZ unless given.
StoreRequest Epoch(std::string time, bool sac = true, std::string text = "ZEROS 0",
                   std::string channel = "BHZ") {
    // Builds a whole request as a panel would hand it over. The text and the channel are the parts
    // that tell one epoch from another; the codes of network, station and location stay the same.
    StoreRequest r;
    r.epoch.id = {"XX", "ABC", "00", std::move(channel)};
    // A missing time is carried by this flag. The interval is read from the text in any case, so
    // it means nothing while the flag is false.
    r.timed = !time.empty();
    r.epoch.interval = IntervalFromTimeText(time);
    // A response the store takes (one pole, one row); the text only tells the rows apart.
    if (sac) {
        PoleZeroResponse onePole;
        onePole.poles = {{-1.0, 0.0}};
        // The declared count agrees with the one pole given.
        onePole.declaredPoleCount = 1;
        onePole.constant = 1.0;
        r.epoch.response = std::move(onePole);
    } else {
        r.epoch.response = FapTable{.triplets = {{1.0, 1.0, 0.0}}};
    }
    r.epoch.text = std::move(text);
    r.values = RowValuesOfTexts("400000000", "1", "nm/counts*sec", "Hz");  // SENS 2.5
    return r;
}

// The interval the companion proposes over existing rows: the panel's own.
std::pair<std::string, std::string> OwnInterval(const ResponseRow&, const Interval& i) {
    // Stands where a user would otherwise choose an interval: the epoch's own start and end are
    // returned as texts, with an empty end for an open interval. The row is not needed for that,
    // but the store passes it to the callback.
    return {FormatTimestamp(i.start), i.end ? FormatTimestamp(*i.end) : std::string()};
}

std::string Described(const StoreOutcome& o) {
    // Flattens an outcome into one text, so that two runs can be compared with a plain equality
    // and a mismatch prints readably. The refused flag is not part of it; a refusal still shows
    // through ok=0 and through its notice.
    return std::to_string(static_cast<int>(o.step)) + " ok=" + std::to_string(o.written.ok) +
           " filled=" + std::to_string(o.written.filled) +
           " deleted=" + std::to_string(o.written.deleted) +
           " closed=" + std::to_string(o.written.closed);
}

// One list of epochs and the rows they meet. The test stores the list one by one first and takes
// that result as the measure for storing it in a unit.
struct UnitCase {
    const char* name;
    std::vector<std::tuple<int, std::optional<int>, const char*, const char*>> rows;  // Put, BHZ
    std::vector<StoreRequest> panels;
    bool commits;  // the unit commits (else it leaves every epoch to the store one by one)
};

// How a run stores its panels: one by one, through the unit for a single channel, or through the
// unit for several channels.
enum class Together { No, OneChannel, Channels };

// Epochs of a unit must see what the ones before them did. In the case over its own epochs, O1 is
// open from 2000 and O2 closes it at 2005; F2 has O2's interval and fills it; O3, from 2004 to
// 2011, deletes that row and closes O1 at 2004; O4 starts in 2011 and O5, with the same start,
// replaces it. A unit that looked only at the rows stored before it began would get this wrong.
TEST_P(StoreTest, BlocksStoredInOneUnitLeaveWhatTheyLeaveOneByOne) {
    // clang-format off
    const std::vector<UnitCase> cases = {
        {"a new channel",
         {},
         {Epoch("2000.01.01 00:00:00 / 2005.01.01 00:00:00", true, "E1"),
          Epoch("2005.01.01 00:00:00 / 2010.01.01 00:00:00", true, "E2"),
          Epoch("2010.01.01 00:00:00", true, "E3")},
         true},
        {"over rows it deletes, closes and fills",
         {{2000, 2005, "A", nullptr}, {2005, std::nullopt, "B", nullptr}, {2008, std::nullopt, nullptr, "F"}},
         {Epoch("2003.01.01 00:00:00", true, "S1"), Epoch("2008.01.01 00:00:00", true, "S2"),
          Epoch("2009.01.01 00:00:00 / 2012.01.01 00:00:00", false, "F2"),
          Epoch("2009.01.01 00:00:00 / 2012.01.01 00:00:00", true, "S3")},
         true},
        // Epochs of a new channel that close, delete and fill what the ones before inserted.
        {"a new channel over its own epochs",
         {},
         {Epoch("2000.01.01 00:00:00", true, "O1"),
          Epoch("2005.01.01 00:00:00 / 2010.01.01 00:00:00", true, "O2"),
          Epoch("2005.01.01 00:00:00 / 2010.01.01 00:00:00", false, "F2"),
          Epoch("2004.01.01 00:00:00 / 2011.01.01 00:00:00", true, "O3"),
          Epoch("2011.01.01 00:00:00", true, "O4"),
          Epoch("2011.01.01 00:00:00", true, "O5")},
         true},
        // In each channel the second epoch touches the first in one way, or just does not.
        {"new channels whose second epoch meets the first",
         {},
         {Epoch("2000.01.01 00:00:00 / 2010.01.01 00:00:00", true, "C1", "BH1"),  // closed
          Epoch("2005.01.01 00:00:00 / 2012.01.01 00:00:00", true, "C2", "BH1"),
          Epoch("2005.01.01 00:00:00 / 2006.01.01 00:00:00", true, "D1", "BH2"),  // deleted
          Epoch("2004.01.01 00:00:00 / 2010.01.01 00:00:00", true, "D2", "BH2"),
          Epoch("2005.01.01 00:00:00 / 2006.01.01 00:00:00", true, "D3", "BH3"),  // deleted
          Epoch("2004.01.01 00:00:00", true, "D4", "BH3"),
          Epoch("2005.01.01 00:00:00 / 2012.01.01 00:00:00", true, "F1", "BH4"),  // filled
          Epoch("2005.01.01 00:00:00 / 2010.01.01 00:00:00", false, "F2", "BH4"),
          Epoch("2005.01.01 00:00:00 / 2006.01.01 00:00:00", true, "R1", "BH5"),  // replaced
          Epoch("2005.01.01 00:00:00 / 2007.01.01 00:00:00", true, "R2", "BH5"),
          Epoch("2000.01.01 00:00:00", true, "O1", "BH6"),  // an open one closed
          Epoch("2005.01.01 00:00:00", true, "O2", "BH6"),
          Epoch("2000.01.01 00:00:00 / 2005.01.01 00:00:00", true, "U1", "BH7"),  // untouched
          Epoch("2005.01.01 00:00:00 / 2010.01.01 00:00:00", true, "U2", "BH7"),
          Epoch("2010.01.01 00:00:00", true, "U3", "BH7"),
          Epoch("2004.01.01 00:00:00 / 2005.01.01 00:00:00", true, "B1", "BH8"),  // before it
          Epoch("2000.01.01 00:00:00 / 2004.01.01 00:00:00", true, "B2", "BH8")},
         true},
        {"an epoch of an empty text",
         {},
         {Epoch("2000.01.01 00:00:00 / 2005.01.01 00:00:00", true, ""),
          Epoch("2005.01.01 00:00:00", false, "F"),
          Epoch("2005.01.01 00:00:00", true, "")},
         true},
        // The second epoch collides with the first on the key: it fails alone.
        {"with an epoch that fails",
         {},
         {Epoch("2000.01.01 00:00:00 / 2005.01.01 00:00:00", true, "E1"),
          Epoch("2000.01.01 00:00:00 / 2003.01.01 00:00:00", true, "E2"),
          Epoch("2010.01.01 00:00:00", true, "E3")},
         false},
        {"channels one after another and between each other",
         {{2000, std::nullopt, "A", nullptr}},
         {Epoch("2001.01.01 00:00:00 / 2002.01.01 00:00:00", true, "Z1"),
          Epoch("2001.01.01 00:00:00 / 2002.01.01 00:00:00", true, "N1", "BHN"),
          Epoch("2002.01.01 00:00:00", true, "Z2"),
          Epoch("2002.01.01 00:00:00", true, "N2", "BHN"),
          Epoch("2002.01.01 00:00:00", true, "E1", "BHE"),
          Epoch("2001.06.01 00:00:00", true, "N3", "BHN")},
         true},
        {"channels with an epoch that fails",
         {},
         {Epoch("2001.01.01 00:00:00", true, "N1", "BHN"),
          Epoch("2000.01.01 00:00:00 / 2005.01.01 00:00:00", true, "Z1"),
          Epoch("2000.01.01 00:00:00 / 2003.01.01 00:00:00", true, "Z2")},
         false},
    };
    // clang-format on
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Decides whether the unit for a single channel may be tried; lists that mix channels go
        // only through the other one. Reading the first panel is allowed because no case has an
        // empty list.
        const bool oneChannel =
            std::all_of(c.panels.begin(), c.panels.end(), [&](const StoreRequest& p) {
                return p.epoch.id.channel == c.panels[0].epoch.id.channel;
            });
        // Each run starts again from an empty table and the case's own rows, so the three ways of
        // storing begin from the same state. The boxes are cleared last, which leaves only what
        // the store says to be compared.
        auto run = [&](Together together) {
            Exec("DELETE FROM CALIBRATION");
            for (const auto& [start, end, sac, fap] : c.rows) Put(start, end, sac, fap);
            boxes.Clear();
            std::vector<std::string> outcomes;
            std::vector<StoreOutcome> settled;
            if (together == Together::OneChannel)
                settled = StoreChannelAtOnce(db, c.panels, OwnInterval);
            if (together == Together::Channels)
                settled = StoreChannelsAtOnce(db, c.panels, OwnInterval);
            // The unit for several channels works only on a connection that can lock several at
            // once. Elsewhere it is expected to return nothing, and the loop below stores every
            // panel by itself.
            const bool unit = together == Together::OneChannel ||
                              (together == Together::Channels && db.LocksSeveralChannels());
            // A unit settles all of its epochs or none. One failing epoch gives an empty list,
            // even when the others would have fitted.
            EXPECT_EQ(settled.size(), unit && c.commits ? c.panels.size() : 0u);
            // The outcomes are moved from here, so afterwards only the number of elements in
            // settled may be used, as the next loop does.
            for (StoreOutcome& o : settled) outcomes.push_back(Described(Shown(std::move(o))));
            // Starts behind what the unit settled: after a commit there is nothing left, after an
            // empty answer every panel is stored singly. In the case with E1, E2 and E3 only E2 is
            // then refused, because it lies inside E1, and E3 still goes in.
            for (std::size_t i = settled.size(); i < c.panels.size(); ++i)
                outcomes.push_back(
                    Described(Shown(StoreResponseAtOnce(db, c.panels[i], OwnInterval))));
            std::vector<std::string> said;
            for (const auto& b : boxes.boxes) said.push_back(b.caption + ": " + b.text);
            // The rows, the outcomes and the notices with their captions are compared together, so
            // a unit may differ in none of them. LDDATE is left out because it depends on when a
            // row was written, which differs from run to run.
            return std::tuple{Rows("SELECT CHAN,STARTDATE,ENDDATE,SAC,FAP,SENS FROM CALIBRATION "
                                   "ORDER BY CHAN,STARTDATE"),
                              outcomes, said};
        };
        const auto oneByOne = run(Together::No);
        // Makes sure that the measure itself covers every panel before the other runs are held
        // against it.
        EXPECT_EQ(std::get<1>(oneByOne).size(), c.panels.size());
        if (oneChannel) {
            EXPECT_EQ(run(Together::OneChannel), oneByOne);
        }
        EXPECT_EQ(run(Together::Channels), oneByOne);
    }
}

// Whether `said` is `expected`, in order: a failure (whose text goes on with the driver's
// words, if it has any) by its caption, its kind and the start of its text; anything else
// exactly.
void ExpectNotices(const Notices& said, const Notices& expected) {
    // Has to stop here on a different number, since the loop reads both lists with the same index.
    ASSERT_EQ(said.size(), expected.size());
    for (std::size_t i = 0; i < said.size(); ++i) {
        SCOPED_TRACE(said[i].text);
        EXPECT_EQ(said[i].caption, expected[i].caption);
        EXPECT_EQ(said[i].kind, expected[i].kind);
        // A warning may go on after the expected words, for instance with the driver's message. If
        // words are expected, more must follow them; if the expected text is empty, any text
        // passes, and the caption and kind carry the check.
        if (expected[i].kind == NoticeKind::Warning) {
            EXPECT_TRUE(said[i].text.starts_with(expected[i].text));
            if (!expected[i].text.empty()) {
                EXPECT_GT(said[i].text.size(), expected[i].text.size());
            }
        } else {
            EXPECT_EQ(said[i].text, expected[i].text);
        }
    }
}

// Writes after which the channel's rows would overlap, or a row would end before it starts,
// are refused on every path that writes, naming the row met, with nothing written; what
// refuses one path refuses the others.
TEST_P(StoreTest, AWriteThatWouldBreakTheChannelsIntervalsIsRefusedOnEveryPath) {
    using Rows = std::vector<std::tuple<int, std::optional<int>, const char*, const char*>>;
    // The rows stored beforehand, the new epoch and the one notice it must meet. With a null
    // refusal the epoch has to be written instead, which keeps the rule from being too strict: a
    // new interval may touch its neighbours at either end.
    struct Case {
        const char* name;
        Rows rows;
        const char* time;     // the new epoch, "start" or "start / end"
        const char* refusal;  // the notice; none: written
    };
    // Shared by two cases, because the order of start and end is judged the same way with and
    // without rows in the channel.
    const char* const reversed =
        "Начало интервала должно быть раньше его конца: 2004.01.01 00:00:00 / 2003.01.01 00:00:00";
    // clang-format off
    const Case cases[] = {
        // A row starting inside the new interval and ending after it, or never.
        {"a row reaching out of the new interval", {{2005, 2010, "R", nullptr}},
         "2003.01.01 00:00:00 / 2007.01.01 00:00:00",
         "Интервал пересекается с записью 2005.01.01 00:00:00 / 2010.01.01 00:00:00"},
        {"an open row starting inside the new interval", {{2005, std::nullopt, "R", nullptr}},
         "2003.01.01 00:00:00 / 2007.01.01 00:00:00",
         "Интервал пересекается с записью 2005.01.01 00:00:00 / без конца"},
        // A new open interval with a row that starts after now.
        {"an open interval before a row of the future",
         {{2000, 2005, "A", nullptr}, {2090, std::nullopt, "F", nullptr}}, "2003.01.01 00:00:00",
         "Интервал пересекается с записью 2090.01.01 00:00:00 / без конца"},
        // The same start as a stored open row and an end: no key collision, a refusal.
        {"the start of an open row with an end", {{2005, std::nullopt, "B", nullptr}},
         "2005.01.01 00:00:00 / 2006.01.01 00:00:00",
         "Интервал пересекается с записью 2005.01.01 00:00:00 / без конца"},
        {"the start of a closed row with an earlier end", {{2005, 2010, "B", nullptr}},
         "2005.01.01 00:00:00 / 2006.01.01 00:00:00",
         "Интервал пересекается с записью 2005.01.01 00:00:00 / 2010.01.01 00:00:00"},
        {"an end before the start over rows", {{2000, std::nullopt, "A", nullptr}},
         "2004.01.01 00:00:00 / 2003.01.01 00:00:00", reversed},
        {"an end before the start of a first row", {}, "2004.01.01 00:00:00 / 2003.01.01 00:00:00",
         reversed},
        {"an end at the start", {}, "2004.01.01 00:00:00 / 2004.01.01 00:00:00",
         "Начало интервала должно быть раньше его конца: 2004.01.01 00:00:00 / 2004.01.01 00:00:00"},
        // What fits is written: into a gap, and up to the next row's start.
        {"into a gap", {{2000, 2003, "A", nullptr}, {2005, std::nullopt, "B", nullptr}},
         "2003.01.01 00:00:00 / 2005.01.01 00:00:00", nullptr},
        {"before a later row", {{2005, 2010, "R", nullptr}},
         "2001.01.01 00:00:00 / 2004.01.01 00:00:00", nullptr},
    };
    // clang-format on
    enum class Path { Dialog, AtOnce, OneChannel, Channels };
    for (const Case& c : cases) {
        // The four ways in which an epoch reaches the table. Running every case through all of
        // them shows that the rule does not depend on the caller.
        for (const Path path : {Path::Dialog, Path::AtOnce, Path::OneChannel, Path::Channels}) {
            SCOPED_TRACE(std::string(c.name) + ", path " + std::to_string(static_cast<int>(path)));
            Exec("DELETE FROM CALIBRATION");
            for (const auto& [start, end, sac, fap] : c.rows) Put(start, end, sac, fap);
            // Holds the rows put for this case, so a refusal can be checked to have neither closed
            // nor deleted any of them.
            const auto before = Table();
            const StoreRequest request = Epoch(c.time, true, "S");
            // A second epoch of another channel, or of this one long before, makes a unit of
            // several epochs; the refusal then leaves each to its own unit.
            StoreRequest other = Epoch("1990.01.01 00:00:00 / 1991.01.01 00:00:00", true, "O",
                                       path == Path::Channels ? "BHN" : "BHZ");
            Notices notices;
            bool refused = false, written = false;
            if (path == Path::Dialog) {
                const Interval i = IntervalFromTimeText(c.time);
                const auto [start, end] = OwnInterval(Row(true, "S"), i);
                // With no stored rows there is no interval to choose, and the dialog's way is a
                // plain first insert. Otherwise an empty outcome is kept here and ignored.
                const FirstRowOutcome first =
                    c.rows.empty() ? InsertResponseRow(db, Row(true, "S"), i) : FirstRowOutcome{};
                if (c.rows.empty()) {
                    notices = first.notices;
                    written = first.step == FirstRow::Inserted;
                    // The first insert reports only its step, so anything but Inserted counts as a
                    // refusal here; the exact notice text is checked further down.
                    refused = !written;
                } else {
                    // What the interval dialog shows before OK is what the write says.
                    EXPECT_EQ(Foreseen(Row(true, "S"), start, end), c.refusal ? c.refusal : "");
                    const IntervalWriteOutcome w = WriteInterval(db, Row(true, "S"), start, end);
                    notices = w.notices;
                    written = w.result.ok;
                    refused = w.result.refused;
                }
            } else if (path == Path::AtOnce) {
                const StoreOutcome o = StoreResponseAtOnce(db, request, OwnInterval);
                notices = o.notices;
                refused = o.refused;
                // Judged by what is said: a single notice with the words of success. A cut code or
                // an error would add or change a notice.
                written = !refused && o.notices.size() == 1 && o.notices[0].text == kDone;
            } else {
                // The harmless epoch from 1990 goes first, so the unit has already written
                // something when the second epoch is refused. That makes the empty outcome and the
                // unchanged table below a real test of the rollback.
                const std::vector<StoreRequest> both = {other, request};
                const std::vector<StoreOutcome> outcomes =
                    path == Path::OneChannel ? StoreChannelAtOnce(db, both, OwnInterval)
                                             : StoreChannelsAtOnce(db, both, OwnInterval);
                if (c.refusal) {
                    // Nothing of the unit stays, and nothing is said: each epoch goes alone.
                    EXPECT_TRUE(outcomes.empty());
                    EXPECT_EQ(Table(), before);
                    // Does what a caller does after an empty answer: the epoch is stored by
                    // itself, and only now is the refusal said.
                    const StoreOutcome o = StoreResponseAtOnce(db, request, OwnInterval);
                    notices = o.notices;
                    refused = o.refused;
                } else {
                    // Without locks on several channels the unit returns nothing even for epochs
                    // that fit, so there is no outcome to check on such an engine.
                    if (path == Path::Channels && !db.LocksSeveralChannels()) continue;
                    // Guards the index below and confirms that both epochs were settled.
                    ASSERT_EQ(outcomes.size(), 2u);
                    written =
                        outcomes[1].notices.size() == 1 && outcomes[1].notices[0].text == kDone;
                }
            }
            if (c.refusal) {
                EXPECT_TRUE(refused);
                EXPECT_FALSE(written);
                // One notice and no more: a refused write must not add a success or a second
                // error.
                ASSERT_EQ(notices.size(), 1u);
                EXPECT_EQ(notices[0].text, c.refusal);
                EXPECT_EQ(notices[0].kind, NoticeKind::Warning);
                EXPECT_EQ(Table(), before);
            } else {
                EXPECT_TRUE(written);
                EXPECT_FALSE(refused);
                const std::vector<std::string> table = Table();
                // Exactly one row holds the new text S as its SAC. The additional epoch of a unit
                // has the text O and is not counted.
                EXPECT_EQ(
                    std::count_if(table.begin(), table.end(),
                                  [](const std::string& r) { return r.find("|S|") != r.npos; }),
                    1);
            }
        }
    }
}

// A code longer than the columns is cut where a character ends, and the store says so: no
// engine is ever sent a broken character.
TEST_P(StoreTest, ALongCodeIsCutWhereACharacterEndsAndTheStoreSaysSo) {
    StoreRequest request = Epoch("2005.01.01 00:00:00");
    // Each of these letters takes two bytes in UTF-8. Seven bytes would end in the middle of the
    // fourth letter, so three letters, six bytes, are kept.
    request.epoch.id.station = "АНМО";  // 8 bytes
    const StoreOutcome o = Shown(StoreResponseAtOnce(db, request, OwnInterval));
    EXPECT_EQ(o.step, StoreStep::Inserted);
    // The outcome returns the codes as stored, not as given, so that a caller can name the row
    // that really exists.
    EXPECT_EQ(o.codes.station, "АНМ");
    // The cut is told before the success, so the order of the two notices is part of the check.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Код \"АНМО\" длиннее 7 байт; записан как \"АНМ\"",
                                                 kDone}));
    EXPECT_EQ(Rows("SELECT STA FROM CALIBRATION"), std::vector<std::string>{"АНМ"});
}

// Walks the ways through a store and checks who tells what. Over existing rows, the store at once
// returns the notices of the write itself, while the asking store returns none and leaves them to
// the callback that made the write.
TEST_P(StoreTest, EachWayThroughAStoreTellsItsNoticesInOrder) {
    const Notice refused{"Для занесения в базу необходимо заполнить поля Станция, Канал и Время!",
                         "", NoticeKind::Information};
    // Differs from the notice for a write over rows only in its caption, and that is enough to
    // tell which path was taken.
    const Notice firstRow{kDone, "Запись информации в базу данных", NoticeKind::Information};
    const Notice written{kDone, "Запись информации в базу", NoticeKind::Information};
    // Only the start of the expected text: the real one goes on with the end of the row it met.
    // ExpectNotices accepts that for a warning.
    const Notice writeFailed{"Интервал пересекается с записью 2005.01.01 00:00:00",
                             "Запись информации в базу", NoticeKind::Warning};
    StoreRequest noStation = Epoch("2010.01.01 00:00:00");
    noStation.epoch.id.station.clear();
    StoreRequest noChannel = Epoch("2010.01.01 00:00:00");
    noChannel.epoch.id.channel.clear();
    const StoreRequest later = Epoch("2010.01.01 00:00:00");
    // Starts with B and ends before it: the new row would lie inside B.
    const StoreRequest colliding = Epoch("2005.01.01 00:00:00 / 2006.01.01 00:00:00");

    // AtOnce takes the epoch's own interval, Asking calls the callback and gets a result, and
    // Cancelling gets none back.
    enum class Way { AtOnce, Asking, Cancelling };
    struct Case {
        const char* name;
        bool rows;  // A and B stored beforehand
        Way way;
        StoreRequest request;
        StoreStep step;
        Notices notices;        // the outcome's
        Notices choiceNotices;  // the interval write's, which the asking store leaves to it
    };
    const Case cases[] = {
        {"no station", false, Way::AtOnce, noStation, StoreStep::Refused, {refused}, {}},
        {"no channel", true, Way::Asking, noChannel, StoreStep::Refused, {refused}, {}},
        {"no time", false, Way::AtOnce, Epoch(""), StoreStep::Refused, {refused}, {}},
        {"no time, asking", false, Way::Asking, Epoch(""), StoreStep::Refused, {refused}, {}},
        {"a first row", false, Way::AtOnce, later, StoreStep::Inserted, {firstRow}, {}},
        {"a first row, asking", false, Way::Asking, later, StoreStep::Inserted, {firstRow}, {}},
        {"over rows", true, Way::AtOnce, later, StoreStep::Written, {written}, {}},
        {"over rows, asking", true, Way::Asking, later, StoreStep::Written, {}, {written}},
        {"over rows, cancelled", true, Way::Cancelling, later, StoreStep::Cancelled, {}, {}},
        {"a failing write", true, Way::AtOnce, colliding, StoreStep::Written, {writeFailed}, {}},
        {"a failing write, asking",
         true,
         Way::Asking,
         colliding,
         StoreStep::Written,
         {},
         {writeFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM CALIBRATION");
        if (c.rows) PutAB();
        Notices choiceNotices;
        int asked = 0;
        // Plays the interval dialog: it counts how often it is asked, answers nothing when
        // cancelled, and otherwise makes the write itself and keeps the notices of that write.
        const auto choose = [&](const ResponseRow& row,
                                const Interval& i) -> std::optional<IntervalWriteResult> {
            ++asked;
            if (c.way == Way::Cancelling) return std::nullopt;
            const auto [start, end] = OwnInterval(row, i);
            IntervalWriteOutcome w = WriteInterval(db, row, start, end);
            choiceNotices = std::move(w.notices);
            return w.result;
        };
        const StoreOutcome o = c.way == Way::AtOnce
                                   ? StoreResponseAtOnce(db, c.request, OwnInterval)
                                   : StoreResponse(db, c.request, choose);
        EXPECT_EQ(o.step, c.step);
        // The question comes once, and only when the channel has rows. A request without a
        // station, channel or time is refused before that, even with A and B stored, and a first
        // row needs no choice.
        EXPECT_EQ(asked, c.way != Way::AtOnce && c.rows && c.step != StoreStep::Refused ? 1 : 0);
        ExpectNotices(o.notices, c.notices);
        ExpectNotices(choiceNotices, c.choiceNotices);
        // The result of an interval write is set only when rows were met. A first row is a success
        // with the step Inserted, yet its written.ok stays false, which the differing caption
        // accounts for here.
        EXPECT_EQ(o.written.ok,
                  c.notices == Notices{written} || c.choiceNotices == Notices{written});
        EXPECT_TRUE(boxes.boxes.empty()) << "the store shows nothing itself";
    }

    // Without a connection nothing is said: the caller says there is none.
    db.Disconnect();
    EXPECT_EQ(StoreResponseAtOnce(db, later, OwnInterval).notices, Notices{});
    // No callback is given, because the store must fail on the missing connection before it would
    // need a choice.
    EXPECT_EQ(StoreResponse(db, later, {}).step, StoreStep::Failed);
}

TEST_P(StoreTest, AQueryThatFailsIsAnUnknownError) {
    // Without the table the very first query of each call fails, before anything can be written.
    Exec("DROP TABLE CALIBRATION");
    // The text is left open because the engine's words follow no common form; the caption and the
    // kind identify the notice.
    const Notice unknown{"", "Неизвестная ошибка", NoticeKind::Warning};
    const ExistingRowsOutcome existing = QueryExistingRows(db, Row().codes);
    EXPECT_EQ(existing.rows, ExistingRows::QueryFailed);
    ExpectNotices(existing.notices, {unknown});
    const IntervalList list = IntervalEntries(db, Row().codes);
    EXPECT_TRUE(list.entries.empty());
    ExpectNotices(list.notices, {unknown});
    // Both ways must give up at the query for existing rows. The empty callback in the asking call
    // relies on that.
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "at once" : "asking");
        const StoreRequest request = Epoch("2010.01.01 00:00:00");
        const StoreOutcome o =
            atOnce ? StoreResponseAtOnce(db, request, OwnInterval) : StoreResponse(db, request, {});
        // Failed and not Refused: the request was complete, but the database gave no answer.
        EXPECT_EQ(o.step, StoreStep::Failed);
        ExpectNotices(o.notices, {unknown});
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

VESKARIN_ON_ALL_ENGINES(StoreTest);

// A lenient MySQL server (sql_mode '', the default of older servers) cuts a text too long for
// its column with a warning only: that is a failed write, rolled back.
class MysqlStoreTest : public StoreTest {};

TEST_P(MysqlStoreTest, ATextCutByALenientServerIsAFailedWrite) {
    // A TEXT column holds at most 65535 bytes, so the 70000 written below cannot fit.
    Exec("ALTER TABLE CALIBRATION MODIFY SAC TEXT");
    // The setting belongs to a single session, so it has to be made on db, the connection the
    // store writes through.
    ASSERT_TRUE(ExecuteOnce(db, "SET SESSION sql_mode=''"));
    std::string text = "ZEROS 0\r\nPOLES 0\r\nCONSTANT 1\r\n";
    text.resize(70000, '7');
    // The server accepts this insert with no more than a warning, so the store has to notice the
    // cut itself and count it as a failure.
    EXPECT_FALSE(Insert(Row(true, text), IntervalFromTimeText("2005.01.01 00:00:00")));
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_TRUE(boxes.boxes.back().text.starts_with(kFailedPrefix)) << boxes.boxes.back().text;
    // No shortened row may stay behind, although the server had taken it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 0);

    // The second half takes the path over existing rows. Open from 2010 closes B before the new
    // row goes in, so the failed insert must also give B its open end back.
    PutAB();
    const auto before = Table();
    // Removes the failure of the first half, so that the last box really comes from the write
    // below.
    boxes.Clear();
    EXPECT_FALSE(Write(Row(true, text), "2010.01.01 00:00:00", "").ok);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_TRUE(boxes.boxes.back().text.starts_with(kFailedPrefix)) << boxes.boxes.back().text;
    EXPECT_EQ(Table(), before);
}

// Picks one engine by its place in the list, so this suite depends on the order in which Engines()
// returns them. The engine's name becomes the end of the test name.
INSTANTIATE_TEST_SUITE_P(Server, MysqlStoreTest, ::testing::Values(Engines()[1]),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(StoreRules, CodesUnitsAndTimeTexts) {
    // Checks all four codes at once: two defaults for empty ones, and the limit of seven applied
    // to the station and the channel alike.
    const ChannelId c = StoredCodes("", "ABCDEFGHI", "BHZ12345", "");
    EXPECT_EQ(c.network, "KQZ");
    EXPECT_EQ(c.station, "ABCDEFG");
    EXPECT_EQ(c.channel, "BHZ1234");
    EXPECT_EQ(c.location, "??");
    // Cut where a UTF-8 character ends; bytes that are not UTF-8 at the limit.
    const std::pair<const char*, const char*> cuts[] = {
        {"ABCDEFGHI", "ABCDEFG"},
        {"АНМО", "АНМ"},
        {"ABCDEFЖ", "ABCDEF"},
        {"ABCDEЖ", "ABCDEЖ"},
        {"ABCDEF\xF0\x9F\x98\x80", "ABCDEF"},
        {"\xC0\xCD\xCC\xCE\xC0\xCD\xCC\xCE", "\xC0\xCD\xCC\xCE\xC0\xCD\xCC"},
    };
    // The limit is seven bytes. Six letters and a two-byte Ж make eight, so Ж goes as a whole;
    // five letters and Ж make exactly seven and stay. Six letters and a four-byte character keep
    // only the letters. Bytes that do not form UTF-8 have no character end to look for and are cut
    // at the seventh.
    for (const auto& [given, cut] : cuts) EXPECT_EQ(StoredCodes("", given, "BHZ", "").station, cut);
    // The units have to match as whole texts: one without the time part, or an empty one, gives 0.
    EXPECT_EQ(SensUnitCode("nm/counts*sec"), 1);
    EXPECT_EQ(SensUnitCode("nm/counts*sec**2"), 2);
    EXPECT_EQ(SensUnitCode("nm/counts"), 0);
    EXPECT_EQ(SensUnitCode(""), 0);
    EXPECT_EQ(FreqUnitCode("rad/sec"), 1);
    EXPECT_EQ(FreqUnitCode("Hz"), 0);

    const Interval open = IntervalFromTimeText("2005.01.01 00:00:00");
    EXPECT_FALSE(open.end.has_value());
    const Interval closed = IntervalFromTimeText("2005.01.01 00:00:00 / 2006.02.03 04:05:06");
    ASSERT_TRUE(closed.end.has_value());
    EXPECT_EQ(FormatTimestamp(*closed.end), "2006.02.03 04:05:06");
    // The time text is read as at most 41 characters: the end is cut with it.
    const Interval cut = IntervalFromTimeText("2005.01.01 00:00:00 / 2006.02.03 04:05:06789");
    EXPECT_EQ(FormatTimestamp(*cut.end), "2006.02.03 04:05:06");
}

}  // namespace
}  // namespace veskarin::test
