/*
 * Drives the date editor without its window, against a database: a test stores rows, opens a
 * DateEditor at given channel codes, changes its View as an operator would and applies the change.
 * The order matters: Open comes first, then an interval is selected and OnInterval called, and
 * only then are the start and end edits changed, because OnInterval fills both of them. Notices
 * are collected in boxes, which keeps growing until it is cleared. The stored result is read back
 * from CALIBRATION with a separate statement on admin, so the editor's own view is not taken as
 * proof of what was written.
 */
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "browse/date_editor.h"
#include "tests/db/browse_fixture.h"

namespace veskarin::test {
namespace {

using Entries = std::vector<std::string>;

class DateEditorTest : public BrowseTest {
protected:
    // The codes the main window shows, in the order it hands them over.
    static ChannelId Codes(const char* station, const char* channel, const char* network,
                           const char* location) {
        // The parameters run station, channel, network, location, but designated initialisers must
        // follow the member order of ChannelId. All four are plain strings, so a call with two of
        // them swapped still compiles.
        return ChannelId{
            .network = network, .station = station, .location = location, .channel = channel};
    }
    // The dialog's initialisation and "Применить", their notices shown as the dialog does.
    void Open(DateEditor& e) { ShowNotices(boxes, e.Open()); }
    // Drops the outcome that Apply also returns; tests that check it call e.Apply() directly and
    // pass the notices on themselves.
    void Apply(DateEditor& e) { ShowNotices(boxes, e.Apply().notices); }

    // Returns the rows as "STA|LOCATION|start|end", with the word NULL for an open end, in a fixed
    // order so that whole lists can be compared. The where text is pasted into the SQL as it
    // stands, so pass only constants. Network and channel are not in the result: rows differing
    // only in those look alike.
    std::vector<std::string> Dates(const std::string& where = "") {
        std::vector<std::string> rows;
        Statement stmt(admin);
        TextColumn& sta = stmt.BindTextColumn(1, 16);
        TextColumn& loc = stmt.BindTextColumn(2, 16);
        TimestampColumn& start = stmt.BindTimestampColumn(3);
        TimestampColumn& end = stmt.BindTimestampColumn(4);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        // After a failed query the code therefore still goes on to the fetch loop.
        EXPECT_TRUE(stmt.ExecDirect("SELECT STA,LOCATION,STARTDATE,ENDDATE FROM CALIBRATION " +
                                    where + " ORDER BY STA,LOCATION,STARTDATE"))
            << stmt.Diagnostic();
        while (stmt.Fetch())
            rows.push_back(sta.str() + "|" + loc.str() + "|" + FormatTimestamp(start.value) + "|" +
                           (end.isNull() ? "NULL" : FormatTimestamp(end.value)));
        return rows;
    }

    // ARU under KQZ with two locations, one of two intervals; and a second station.
    void PutStations() {
        // One StoredRow is changed and stored four times, so a row inherits whatever was not
        // reset. The result is ARU 00 from 2005 to 2010, ARU 00 open from 2010, ARU 01 open from
        // 2010 and, under XX, ABC SHZ 10, also open from 2010.
        StoredRow r;
        r.start = MakeTimestamp(2005, 2, 1, 10, 20, 30);
        r.end = MakeTimestamp(2010, 1, 5);
        Put(r);
        r.start = MakeTimestamp(2010, 1, 5);
        r.end.reset();
        Put(r);
        r.location = "01";
        Put(r);
        r.station = "ABC";
        r.network = "XX";
        r.channel = "SHZ";
        r.location = "10";
        Put(r);
    }

    // Joins the five selections and the two date edits into one string, so a single comparison
    // covers the whole state. With an open interval the end edit is empty and the string ends in
    // "|".
    std::string Picked(const DateEditor& e) const {
        const DateEditorView& v = e.View();
        return v.network.Selected() + "|" + v.station.Selected() + "|" + v.channel.Selected() +
               "|" + v.location.Selected() + "|" + v.intervals.Selected() + "|" + v.start + "|" +
               v.end;
    }
};

TEST_P(DateEditorTest, OpensAtTheMainWindowsRecord) {
    PutStations();
    DateEditor e(db, Codes("ARU", "BHZ", "KQZ", "00"));
    Open(e);
    EXPECT_EQ(e.View().station.entries, (Entries{"ABC", "ARU"}));
    EXPECT_EQ(e.View().intervals.entries, (Entries{"2005.02.01 10:20:30 / 2010.01.05 00:00:00",
                                                   "2010.01.05 00:00:00 / до настоящего времени"}));
    EXPECT_EQ(Picked(e),
              "KQZ|ARU|BHZ|00|2005.02.01 10:20:30 / 2010.01.05 00:00:00|"
              "2005.02.01 10:20:30|2010.01.05 00:00:00");
    EXPECT_TRUE(e.SelectsFirst());

    // The open interval leaves the end edit empty.
    e.View().intervals.Select(1);
    // OnInterval stands for the dialog's reaction to a new selection; the edits are expected to
    // follow the picked entry only after it.
    e.OnInterval();
    EXPECT_EQ(e.View().start, "2010.01.05 00:00:00");
    EXPECT_EQ(e.View().end, "");

    // An empty selection in the main window: first entries everywhere.
    DateEditor first(db, Codes("ARU", "", "KQZ", "00"));
    Open(first);
    // One empty code, here the channel, makes the other three count for nothing: ARU and KQZ were
    // asked for, yet the editor stands at ABC, the first station in the list.
    EXPECT_EQ(Picked(first),
              "XX|ABC|SHZ|10|2010.01.05 00:00:00 / до настоящего времени|"
              "2010.01.05 00:00:00|");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_P(DateEditorTest, ApplyWritesTheDatesAndTheOpenEndRoundTrip) {
    PutStations();
    DateEditor e(db, Codes("ARU", "BHZ", "KQZ", "00"));
    Open(e);

    // The slashed form is applied as 2011-02-03 04:05:06; an empty end becomes NULL.
    e.View().intervals.Select(1);
    e.OnInterval();
    e.View().start = "2011/02/03 04:05:06";
    e.View().end = "";
    Apply(e);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Дата изменена!");
    EXPECT_EQ(boxes.boxes[0].caption, "Сохранение...");
    EXPECT_EQ(boxes.boxes[0].icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(Dates("WHERE STA='ARU' AND LOCATION='00'"),
              (Entries{"ARU|00|2005.02.01 10:20:30|2010.01.05 00:00:00",
                       "ARU|00|2011.02.03 04:05:06|NULL"}));
    // The list already shows the new start, so Apply has reloaded the intervals from the changed
    // row.
    EXPECT_EQ(e.View().intervals.entries, (Entries{"2005.02.01 10:20:30 / 2010.01.05 00:00:00",
                                                   "2011.02.03 04:05:06 / до настоящего времени"}));

    // And back to a closed interval in the dotted form of the labels.
    e.View().intervals.Select(1);
    // Apply goes back to first entries, so the open row has to be picked again; otherwise the edit
    // below would fall on the 2005 row.
    e.OnInterval();
    e.View().end = "2012.06.30 00:00:00";
    Apply(e);
    EXPECT_EQ(Dates("WHERE STA='ARU' AND LOCATION='00'"),
              (Entries{"ARU|00|2005.02.01 10:20:30|2010.01.05 00:00:00",
                       "ARU|00|2011.02.03 04:05:06|2012.06.30 00:00:00"}));
    EXPECT_EQ(boxes.boxes.size(), 2u);
    // Still the four rows of PutStations: both changes updated a row in place and none was added.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CALIBRATION"), 4);
}

TEST_P(DateEditorTest, AfterApplyOnTheSecondLocationFirstEntriesAreShown) {
    PutStations();
    StoredRow r;
    r.network = "AAA";  // a second network of ARU sorts first
    r.channel = "LHZ";
    Put(r);
    DateEditor e(db, Codes("ARU", "BHZ", "KQZ", "01"));
    Open(e);
    // Fatal, because from any other starting record the Apply below would change a different row.
    ASSERT_EQ(Picked(e),
              "KQZ|ARU|BHZ|01|2010.01.05 00:00:00 / до настоящего времени|"
              "2010.01.05 00:00:00|");
    e.View().start = "2010.01.06 00:00:00";
    Apply(e);
    EXPECT_EQ(Dates("WHERE LOCATION='01'"), Entries{"ARU|01|2010.01.06 00:00:00|NULL"});
    // The station is kept but the rest falls to first entries: AAA sorts before KQZ and brings its
    // own channel LHZ and location 00. The row just saved, under location 01, is no longer the one
    // shown.
    EXPECT_EQ(Picked(e),
              "AAA|ARU|LHZ|00|2010.01.05 00:00:00 / до настоящего времени|"
              "2010.01.05 00:00:00|");
}

TEST_P(DateEditorTest, UnreadableDatesLeaveTheRowUnchanged) {
    PutStations();
    const Entries before = Dates();
    // The editor is strict where ParseTimestamp is lenient: it refuses a day the month lacks (30
    // February), month 13, hour 24, a fraction of a second, year 0 and a date written day first.
    // The texts with quotes must be refused as unreadable dates too, not reach the database as
    // SQL.
    const char* starts[] = {"",
                            "2011-02-30 00:00:00",
                            "2011.13.01 00:00:00",
                            "2011.02.03 24:00:00",
                            "2011.02.03 04:05:06.5",
                            "0.01.01 00:00:00",
                            "03.02.2011",
                            "abc",
                            "';DROP TABLE CALIBRATION;--",
                            "2011-02-03' OR '1'='1"};
    for (const char* text : starts) {
        for (bool inEnd : {false, true}) {
            SCOPED_TRACE(std::string(text) + (inEnd ? " as end" : " as start"));
            if (inEnd && !*text) continue;  // an empty end is NULL, not an error
            // A fresh editor for each text and position, so that a refused edit does not carry
            // over into the next round.
            DateEditor e(db, Codes("ARU", "BHZ", "KQZ", "00"));
            Open(e);
            (inEnd ? e.View().end : e.View().start) = text;
            boxes.Clear();
            Apply(e);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            // The date's own message, in the operator's words.
            EXPECT_EQ(boxes.boxes[0].text, std::string("Не удаётся прочитать ") +
                                               (inEnd ? "ENDDATE \"" : "STARTDATE \"") +
                                               DashedDateText(text) +
                                               "\": ожидается гггг.ММ.дд чч:мм:сс");
            EXPECT_EQ(boxes.boxes[0].caption, "Сохранение...");
            // Without a filter Dates covers the whole table, so a change to another station's row
            // would show as well.
            EXPECT_EQ(Dates(), before);
        }
    }
}

// A start another row of the channel holds is said so, in the operator's words: an older
// program's row that ends where it starts overlaps nothing, yet holds its start.
TEST_P(DateEditorTest, AStartAnotherRowHoldsIsSaidSo) {
    PutStations();
    StoredRow r;
    r.start = MakeTimestamp(2012, 1, 1);
    r.end = r.start;
    Put(r);
    const Entries before = Dates();
    DateEditor e(db, Codes("ARU", "BHZ", "KQZ", "00"));
    Open(e);
    // Entries run by start: 2005, 2010, 2012. Index 1 is therefore the open row from 2010, which
    // the assertion below confirms before it is moved.
    e.View().intervals.Select(1);
    e.OnInterval();
    ASSERT_EQ(e.View().start, "2010.01.05 00:00:00");
    e.View().start = "2012.01.01 00:00:00";
    boxes.Clear();
    const ApplyResult result = e.Apply();
    ShowNotices(boxes, result.notices);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "У канала уже есть запись, начинающаяся 2012.01.01 00:00:00");
    EXPECT_EQ(boxes.boxes[0].caption, "Сохранение...");
    // Failed, not the Refused that overlapping intervals give: callers can tell the two apart.
    EXPECT_EQ(result.outcome, ApplyOutcome::Failed);
    EXPECT_EQ(Dates(), before);
}

// ARU 00 holds [2005.02.01 10:20:30, 2010.01.05] and [2010.01.05, open]: a change that would
// make the rows overlap, open a second interval or end a row before it starts is refused with
// the row it meets named, and nothing changes.
TEST_P(DateEditorTest, DatesThatBreakTheChannelsIntervalsAreRefused) {
    struct Case {
        const char* name;
        int entry;  // 0: the closed row, 1: the open one
        const char* start;
        const char* end;
        const char* refusal;  // none: changed
    };
    // The refusal names the row that is in the way, not the one being edited, and writes an open
    // end as "без конца", unlike the entries of the interval list.
    const char* const overlapsOpen =
        "Интервал пересекается с записью 2010.01.05 00:00:00 / без конца";
    const char* const overlapsClosed =
        "Интервал пересекается с записью 2005.02.01 10:20:30 / 2010.01.05 00:00:00";
    // An interval includes its start but not its end. Ending at 2010.01.05 00:00:00, where the
    // open row begins, is accepted; one second later overlaps. The open row may become 2001 to
    // 2003, as that lies wholly before 2005.02.01. An end equal to the start is refused like an
    // earlier one.
    const Case cases[] = {
        {"closed row reaching into the open one", 0, "2005.02.01 10:20:30", "2010.01.05 00:00:01",
         overlapsOpen},
        {"a second open interval", 0, "2005.02.01 10:20:30", "", overlapsOpen},
        {"a closed row moved inside the open one", 0, "2011.01.01 00:00:00", "2012.01.01 00:00:00",
         overlapsOpen},
        {"onto the open row's start", 0, "2010.01.05 00:00:00", "2011.01.01 00:00:00",
         overlapsOpen},
        {"the open row started inside the closed one", 1, "2009.12.31 23:00:00", "",
         overlapsClosed},
        {"the open row closed around the closed one", 1, "2001.01.01 00:00:00",
         "2003.01.01 00:00:00", nullptr},
        {"an end before the start", 0, "2005.02.01 10:20:30", "2004.01.01 00:00:00",
         "Начало интервала должно быть раньше его конца: 2005.02.01 10:20:30 / "
         "2004.01.01 00:00:00"},
        {"an end at the start", 1, "2011.01.01 00:00:00", "2011.01.01 00:00:00",
         "Начало интервала должно быть раньше его конца: 2011.01.01 00:00:00 / "
         "2011.01.01 00:00:00"},
        {"ending where the next begins", 0, "2006.01.01 00:00:00", "2010.01.05 00:00:00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted case leaves changed rows behind, so the table is emptied and filled again;
        // PutStations only adds rows.
        Exec("DELETE FROM CALIBRATION");
        PutStations();
        const Entries before = Dates();
        DateEditor e(db, Codes("ARU", "BHZ", "KQZ", "00"));
        Open(e);
        e.View().intervals.Select(c.entry);
        e.OnInterval();
        e.View().start = c.start;
        e.View().end = c.end;
        boxes.Clear();
        const ApplyResult r = e.Apply();
        ShowNotices(boxes, r.notices);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.refusal ? c.refusal : "Дата изменена!");
        EXPECT_EQ(r.outcome, c.refusal ? ApplyOutcome::Refused : ApplyOutcome::Changed);
        if (c.refusal)
            EXPECT_EQ(Dates(), before);
        else
            EXPECT_NE(Dates(), before);
    }
}

// The codes hold quotes and a comment sequence that would break a statement built by joining
// strings. The second row differs from the first only in its station, OBB, and must keep its date,
// which shows that the update matched the exact code.
TEST_P(DateEditorTest, HostileCodesAreOnlyData) {
    StoredRow r;
    r.station = "O'B";
    r.channel = "';--";
    r.network = "\"X\"";
    Put(r);
    r.station = "OBB";
    Put(r);
    DateEditor e(db, Codes("O'B", "';--", "\"X\"", "00"));
    Open(e);
    ASSERT_EQ(Picked(e),
              "\"X\"|O'B|';--|00|2010.01.05 00:00:00 / до настоящего времени|"
              "2010.01.05 00:00:00|");
    e.View().start = "2011.01.01 00:00:00";
    Apply(e);
    EXPECT_EQ(Dates(),
              (Entries{"O'B|00|2011.01.01 00:00:00|NULL", "OBB|00|2010.01.05 00:00:00|NULL"}));
}

// The program reads the dashed form into the value the data source itself makes of the same
// text given as character data of a timestamp parameter.
TEST_P(DateEditorTest, ProgramReadingEqualsTheDataSourcesReading) {
    // The only row in the table, so the UPDATE below needs no WHERE and Dates returns a single
    // entry.
    Put(StoredRow{});
    const char* texts[] = {"2011-02-03 04:05:06", "2011-2-3 4:5:6",        "2011-02-03",
                           "2011-02-03 04:05:00", "2004-02-29 23:59:59",   "2011-02-03  4:05:06",
                           "1999-12-31 00:00:00", " 2011-02-03 04:05:06 ", "999-02-01 10:20:30",
                           "2011-02-03\t04:05:06"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto mine = ReadDashedTimestamp(text);
        ASSERT_TRUE(mine.has_value());
        Statement stmt(admin);
        ASSERT_TRUE(stmt.Prepare("UPDATE CALIBRATION SET ENDDATE=?"));
        // Binding keeps the addresses of value and indicator and reads them at Execute, so both
        // must live until then. SQL_NTS marks the text as null-terminated; 19 is the length of
        // "2011-02-03 04:05:06", with no fraction digits.
        std::string value = text;
        SQLLEN indicator = SQL_NTS;
        ASSERT_NE(SQLBindParameter(stmt.handle(), 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TIMESTAMP, 19,
                                   0, value.data(), 0, &indicator),
                  SQL_ERROR);
        if (!stmt.Execute()) {
            // Recorded without stopping the test, so the remaining texts are still tried.
            ADD_FAILURE() << stmt.Diagnostic();
            continue;
        }
        // This direct update does not pass through the editor's interval rules, so an end before
        // the start, such as 1999-12-31 against 2010.01.05, is stored and can be compared.
        EXPECT_EQ(Dates(), Entries{"ARU|00|2010.01.05 00:00:00|" + FormatTimestamp(*mine)});
    }
}

VESKARIN_ON_ALL_ENGINES(DateEditorTest);

}  // namespace
}  // namespace veskarin::test
