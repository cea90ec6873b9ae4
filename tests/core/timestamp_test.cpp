/*
 * Checks the conversions between timestamp structures and text: fixed-width output, lenient
 * reading, interval strings, day-of-year dates, SAC start values and file times. Three of the
 * tests walk tables of input and expected output, with SCOPED_TRACE naming the row that fails.
 * Parsed values are compared through Fields, while SAC values go through FormatTimestamp and are
 * seen only as far as that shows them. The last test depends on a temporary file, the local time
 * zone and the clock.
 */
#include "formats/timestamp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace veskarin {
namespace {

// Prints the raw fields unpadded and with the fraction, because FormatTimestamp would hide what
// the parser test looks for: it cuts long fields and drops the fraction.
std::string Fields(const SQL_TIMESTAMP_STRUCT& t) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%d-%u-%u %u:%u:%u f%u", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.fraction);
    return buffer;
}

TEST(Timestamp, FormatsFixedWidthFields) {
    EXPECT_EQ(FormatTimestamp(MakeTimestamp(2005, 2, 1, 10, 20, 30)), "2005.02.01 10:20:30");
    EXPECT_EQ(FormatTimestamp(MakeTimestamp(999, 2, 1, 10, 20, 30)), "999.02.01 10:20:30");
    // The year is cut to its first four characters and the other fields to two: 12345 gives 1234,
    // month 123 gives 12, second 100 gives 10. A minus sign takes one of the year's four places.
    EXPECT_EQ(FormatTimestamp(MakeTimestamp(12345, 123, 0, 9, 99, 100)), "1234.12.00 09:99:10");
    EXPECT_EQ(FormatTimestamp(MakeTimestamp(-1234, 1, 1)), "-123.01.01 00:00:00");
    SQL_TIMESTAMP_STRUCT withFraction = MakeTimestamp(2005, 2, 1, 10, 20, 30);
    withFraction.fraction = 500000000;
    EXPECT_EQ(FormatTimestamp(withFraction), "2005.02.01 10:20:30");
}

TEST(Timestamp, ParsesLeniently) {
    struct Case {
        const char* text;
        const char* fields;
        // clang-format off
    } cases[] = {
        {"2005.02.01 10:20:30", "2005-2-1 10:20:30 f0"},
        {"2005.2.1 3:4:5", "2005-2-1 3:4:5 f0"},
        {"2005.01.02", "2005-1-2 0:0:0 f0"},
        {"2005.01.02 10", "2005-1-2 10:0:0 f0"},
        {"2005.01.02 10:20", "2005-1-2 10:20:0 f0"},
        {"2005-01-02 10:20:30", "2005-0-1 10:20:30 f0"},  // no "." after the year: month 0
        {"2005.01.02 10:20:30 / 2007.06.30 00:00:00", "2005-1-2 10:20:30 f0"},
        {"2005.01.02 / 2007.06.30 00:00:00", "2005-1-2 0:0:0 f0"},
        {"", "0-0-0 0:0:0 f0"},
        {"20", "20-0-0 0:0:0 f0"},
        {"abcd.xx.yy zz", "0-0-0 0:0:0 f0"},
        {"2005.13.45 25:61:61", "2005-13-45 25:61:61 f0"},  // no range test
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Fields(ParseTimestamp(c.text)), c.fields);
    }
}

TEST(Timestamp, SplitsIntervalsAndFormatsEntries) {
    IntervalText both = SplitIntervalText("2005.01.02 10:20:30 / 2007.06.30 00:00:00");
    EXPECT_EQ(both.start, "2005.01.02 10:20:30");
    ASSERT_TRUE(both.end.has_value());
    EXPECT_EQ(*both.end, "2007.06.30 00:00:00");
    IntervalText open = SplitIntervalText("2005.01.02 10:20:30");
    EXPECT_EQ(open.start, "2005.01.02 10:20:30");
    EXPECT_FALSE(open.end.has_value());

    SQL_TIMESTAMP_STRUCT start = MakeTimestamp(2005, 2, 1, 10, 20, 30);
    EXPECT_EQ(FormatIntervalEntry(start, std::nullopt),
              "2005.02.01 10:20:30 / до настоящего времени");
    EXPECT_EQ(FormatIntervalEntry(start, MakeTimestamp(2007, 6, 30)),
              "2005.02.01 10:20:30 / 2007.06.30 00:00:00");
}

// Days count from 1, and the leap day shifts what follows: day 60 is 1 March in 2005 but 29
// February in 2004. A day outside the year, such as 0, -3 or 366 in 2005, gives no result.
TEST(Timestamp, DayOfYearInCommonAndLeapYears) {
    struct Case {
        int year, day, month, dayOfMonth;  // month 0: no result
        // clang-format off
    } cases[] = {
        {2005, 31, 1, 31},  {2005, 32, 2, 1},   {2005, 59, 2, 28},  {2005, 60, 3, 1},  {2004, 60, 2, 29},
        {2005, 334, 11, 30}, {2005, 335, 12, 1}, {2005, 365, 12, 31}, {2004, 366, 12, 31}, {2005, 366, 0, 0},
        {2005, 0, 0, 0},    {2005, 367, 0, 0},  {2005, -3, 0, 0},   {2000, 366, 12, 31}, {1900, 366, 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.day));
        auto md = DayOfYearToDate(c.year, c.day);
        if (c.month == 0) {
            EXPECT_FALSE(md.has_value());
        } else {
            ASSERT_TRUE(md.has_value());
            EXPECT_EQ(md->month, c.month);
            EXPECT_EQ(md->day, c.dayOfMonth);
        }
    }
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(2005));
}

// Day 032 is the 31 days of January plus one, hence 1 February. A day that yields no date leaves
// month and day 0, yet the time after it is still read, as with day 000.
TEST(Timestamp, SacStartValues) {
    struct Case {
        const char* value;
        const char* shown;
        // clang-format off
    } cases[] = {
        {"2005,032,10:20:30.0000", "2005.02.01 10:20:30"},
        {"2005,059,00:00:00", "2005.02.28 00:00:00"},
        {"2004,060,00:00:00", "2004.02.29 00:00:00"},
        {"2005,365,23:59:59", "2005.12.31 23:59:59"},
        {"2004,366,00:00:00", "2004.12.31 00:00:00"},
        {"2005,000,10:20:30", "2005.00.00 10:20:30"},
        {"2005,032", "2005.00.00 32:00:00"},  // no "," after the day: day 0, and 032 is read as the hours
        {"2005,032,10", "2005.02.01 10:00:00"},
        {"2005,032, / 7:30", "2005.02.01 00:00:00"},
        {"", "0.00.00 00:00:00"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatTimestamp(ParseSacStartTime(c.value)), c.shown);
    }
}

TEST(Timestamp, FileTimeIsTheLocalModificationTime) {
    const std::string path = ::testing::TempDir() + "veskarin_file_time.txt";
    // The unnamed stream closes at the end of this statement, so the write is finished before
    // utime sets the modification time; a later write would replace it.
    std::ofstream(path) << "x";
    std::tm local{};
    local.tm_year = 2010 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 13;
    local.tm_min = 4;
    local.tm_sec = 5;
    // -1 lets mktime work out whether summer time applies, instead of fixing an offset that could
    // be wrong for the local zone.
    local.tm_isdst = -1;
    utimbuf times{std::mktime(&local), std::mktime(&local)};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    EXPECT_EQ(FileTimeText(path).value_or("none"), "2010.01.05 13:04:05");
    EXPECT_FALSE(FileTimeText(path + ".missing").has_value());
    std::remove(path.c_str());

    SQL_TIMESTAMP_STRUCT now = NowTimestamp();
    EXPECT_GE(now.year, 2024);
    EXPECT_EQ(now.fraction, 0u);
    // 19 is the length of "2005.02.01 10:20:30", with a four-digit year.
    EXPECT_EQ(NowTimestampText().size(), 19u);
}

}  // namespace
}  // namespace veskarin
