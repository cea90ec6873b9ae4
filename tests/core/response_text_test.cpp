/*
 * Checks how a response file turns into header fields plus body text, and how the body text is
 * rewritten. The first line picks a header layout, the layout decides how fields are read and
 * where the body starts, and the lines from there on are joined into the loaded text. FAP tests
 * build a header and read it back, then cover reformatting, scaling and phase completion of the
 * number lines. The last test covers the family check and the conversion between panel text and
 * its stored one-line form. Expected strings are exact, down to blanks and line ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/fap_text.h"
#include "formats/file_header.h"
#include "formats/sac_text.h"
#include "formats/stored_form.h"

namespace veskarin {
namespace {

// Brackets tell a field that is present but empty, "[]", from one that was not given, "none". They
// also make trailing blanks visible in a failure message.
std::string Opt(const std::optional<std::string>& v) { return v ? "[" + *v + "]" : "none"; }

TEST(FileHeader, LayoutByFirstLine) {
    // Only the first line is looked at, and letter case counts. LAYOUT_NONE is a normal answer for
    // text that begins directly with its body, such as "ZEROS 3".
    struct Case {
        const char* first;
        FileHeaderLayout layout;
        // clang-format off
    } cases[] = {
        {"* *******", LAYOUT_ASTERISK},
        {"* ****************************", LAYOUT_ASTERISK},
        {"* ****", LAYOUT_NONE},  // six characters only
        {"# Station ABC", LAYOUT_HASH},
        {"# station ABC", LAYOUT_NONE},
        {"CAL2 ABC", LAYOUT_CAL2},
        {"ZEROS 3", LAYOUT_NONE},
        {"", LAYOUT_NONE},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(DetectHeaderLayout(c.first), c.layout) << c.first;
}

TEST(FileHeader, AsteriskHeaderTakesColumn23) {
    // Label, padding and colon fill 22 characters, so the value starts at the 23rd. The lines
    // include two for the station, to show which one counts.
    const std::vector<std::string> lines = {
        "* ****************************",
        "* Network           : XX",
        "* Station           : ABC   ",
        "* Component         : BHZ",
        "* NETWORK           : YY",  // case-sensitive: supplies nothing
        "* Station ABC",             // shorter than 22 characters: empty value
        "* Start             : 2005,032,10:20:30.0000",
        "* ****************************",
        "ZEROS 3",
        "POLES 0",
    };
    FileHeader h = ReadFileHeader(lines);
    EXPECT_EQ(h.layout, LAYOUT_ASTERISK);
    EXPECT_EQ(h.family, FileFormat::Sac);
    EXPECT_EQ(Opt(h.fields.network), "[XX]");
    // The later, too short station line replaces the ABC read earlier with an empty value, so the
    // last matching line wins.
    EXPECT_EQ(Opt(h.fields.station), "[]");
    EXPECT_EQ(Opt(h.fields.channel), "[BHZ]");
    // No line names a location, so the field stays absent instead of empty.
    EXPECT_EQ(Opt(h.fields.location), "none");
    // Day 032 of the year is 1 February, and the fraction of a second is dropped.
    EXPECT_EQ(Opt(h.fields.time), "[2005.02.01 10:20:30]");
    // The opening line is index 0 and the closing row of asterisks is index 7, so the body begins
    // at 8.
    EXPECT_EQ(h.bodyStart, 8u);

    HeaderFields f;
    ApplyAsteriskHeaderLine("* Station           : ABC   ", f);
    EXPECT_EQ(Opt(f.station), "[ABC   ]");  // trailing blanks kept

    // no closing line: the scan ends with the file and the body is empty
    const std::vector<std::string> open = {"* *******", "* Location          : 00", "ZEROS 3"};
    FileHeader o = ReadFileHeader(open);
    EXPECT_EQ(Opt(o.fields.location), "[00]");
    EXPECT_EQ(o.bodyStart, 3u);
}

TEST(FileHeader, HashHeaderInAnyOrder) {
    const std::vector<std::string> lines = {
        "# Station ABC", "# Comment here", "# Time 2010-01-05 00:00:00 / 2012/03/01 00:00:00",
        "# Network XX",  "# Location 00",  "# Channel BHZ",
        "#Channel EHZ",  "ZEROS 2",
    };
    // The header runs as long as lines begin with "# ". Unknown entries such as the comment are
    // skipped without ending it.
    FileHeader h = ReadFileHeader(lines);
    EXPECT_EQ(h.layout, LAYOUT_HASH);
    EXPECT_EQ(h.family, FileFormat::Sac);
    EXPECT_EQ(Opt(h.fields.station), "[ABC]");
    EXPECT_EQ(Opt(h.fields.channel), "[BHZ]");
    EXPECT_EQ(Opt(h.fields.location), "[00]");
    EXPECT_EQ(Opt(h.fields.network), "[XX]");
    // Dashes and slashes inside the dates turn into dots, but the slash between the two times has
    // to stay, so a blanket replacement would break this.
    EXPECT_EQ(Opt(h.fields.time), "[2010.01.05 00:00:00 / 2012.03.01 00:00:00]");
    EXPECT_EQ(h.bodyStart, 6u);  // "#Channel" does not begin with "# "

    EXPECT_EQ(HashTimeToDots("2010/01/05 00:00:00"), "2010.01.05 00:00:00");
    EXPECT_EQ(HashTimeToDots("2010-01-05"), "2010.01.05");
    HeaderFields f;
    // A label without a value sets the field to an empty string; it does not leave it absent.
    ApplyHashHeaderLine("# Time", f);
    EXPECT_EQ(Opt(f.time), "[]");
}

TEST(FileHeader, Cal2HeaderColumns) {
    // The time sits after exactly 57 characters, so the line is padded to that width before it is
    // added. Station and channel start after 5 and 11 characters.
    std::string line1 = "CAL2 ABC   BHZ";
    line1.append(57 - line1.size(), ' ');
    line1 += "2005.01.02 03:04:05";
    std::string kvq = "FAP2 0  C               12  KVQ FAP Triplets 12";
    std::vector<std::string> lines = {line1, kvq, "1.0 2.0 0.0"};
    FileHeader h = ReadFileHeader(lines);
    EXPECT_EQ(h.layout, LAYOUT_CAL2);
    EXPECT_EQ(h.family, FileFormat::FapKvq);
    EXPECT_EQ(Opt(h.fields.station), "[ABC]");
    EXPECT_EQ(Opt(h.fields.channel), "[BHZ]");
    EXPECT_EQ(Opt(h.fields.time), "[2005.01.02 03:04:05]");
    // The CAL2 line has no place for a network, so that field is absent.
    EXPECT_EQ(Opt(h.fields.network), "none");
    // The FAP2 line belongs to the header as well, so the numbers start at index 2.
    EXPECT_EQ(h.bodyStart, 2u);

    // The station runs from its column to the next blank and the channel is read from its own
    // column. In "ABCDEFBHZGH" the two overlap: the station takes the whole word and the channel
    // the part from the twelfth character. A station not followed by a blank is empty.
    struct Case {
        const char* line;
        const char* station;
        const char* channel;
        const char* time;
        // clang-format off
    } cases[] = {
        {"CAL2 ABC", "", "", ""},             // no blank after the station
        {"CAL2 ABCDEFBHZGH  x", "ABCDEFBHZGH", "BHZGH", ""},
        {"CAL2  X", "", "", ""},
        {"CAL2", "", "", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        Cal2Fields f = ReadCal2Line(c.line);
        EXPECT_EQ(f.station, c.station) << c.line;
        EXPECT_EQ(f.channel, c.channel) << c.line;
        EXPECT_EQ(f.time, c.time) << c.line;
    }
    EXPECT_FALSE(Fap2LineNamesKvq("FAP2 0  C               12  GSE2 FAP Triplets 12"));
    EXPECT_FALSE(Fap2LineNamesKvq("FAP2 0  C               12   FAP Triplets 12"));
    EXPECT_FALSE(Fap2LineNamesKvq("FAP2 short"));
    // The position of the label alone decides, not the word FAP2 or the rest of the line.
    EXPECT_TRUE(Fap2LineNamesKvq("xxxxxxxxxxxxxxxxxxxxxxxxxxxxKVQ"));
    // a CAL2 file of one line: GSE2 amplitudes and an empty body
    std::vector<std::string> one = {line1};
    FileHeader o = ReadFileHeader(one);
    EXPECT_EQ(o.family, FileFormat::FapGse2);
    EXPECT_EQ(o.bodyStart, 1u);
}

TEST(FileHeader, TextAsLoaded) {
    // A line ends at LF, and a CR directly before it is dropped. In the checks below, a final LF
    // opens no extra line, an empty line in the middle is kept, and a CR inside a line stays.
    EXPECT_EQ(SplitFileLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitFileLines("a\n\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(SplitFileLines("a\rb\r\n"), (std::vector<std::string>{"a\rb"}));
    EXPECT_TRUE(SplitFileLines("").empty());
    std::vector<std::string> lines = {"head", "ZEROS\t3", "POLES 0"};
    // Joining starts at the given index and ends each line with CRLF. TAB becomes a blank here,
    // which matters because FAP reformatting does not take TAB as a separator.
    EXPECT_EQ(BuildLoadedText(lines, 1), "ZEROS 3\r\nPOLES 0\r\n");
    // A start equal to the number of lines is valid and gives empty text. ReadFileHeader returns
    // such a start for an asterisk header that is never closed.
    EXPECT_EQ(BuildLoadedText(lines, 3), "");
}

TEST(FapHeader, BuildsTheTwoLines) {
    // Splits the header at LF and also checks that nothing follows the last one, because a missing
    // final line end would join the header to the first number line.
    auto lines = [](std::string header) {
        std::vector<std::string> out;
        std::size_t from = 0, lf;
        while ((lf = header.find('\n', from)) != std::string::npos) {
            out.push_back(header.substr(from, lf - from));
            from = lf + 1;
        }
        EXPECT_EQ(from, header.size()) << "every line ends in LF";
        return out;
    };
    std::string h;
    BuildFapHeader(h, "ABC", "BHZ", "2005.01.02 03:04:05", 12, "KVQ");
    auto l = lines(h);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "CAL2 ABC   BHZ" + std::string(43, ' ') + "2005.01.02 03:04:05");
    // 57 characters before the time plus the 19 of the time itself.
    EXPECT_EQ(l[0].size(), 76u);
    EXPECT_EQ(l[1], "FAP2 0  C               12  KVQ FAP Triplets 12");

    // The channel is inserted after the sixth station character, so ABCDEFGH with BHZ becomes
    // ABCDEFBHZGH. The first count field stops at 999 while the last one shows 1500 in full. An
    // empty label leaves blanks in its place.
    struct Case {
        const char* station;
        int count;
        const char* label;
        const char* line1Start;
        const char* line2;
        // clang-format off
    } cases[] = {
        {"ABCDEF", 123, "GSE2", "CAL2 ABCDEFBHZ ", "FAP2 0  C               123 GSE2 FAP Triplets 123"},
        {"ABCDEFGH", 1500, "KVQ", "CAL2 ABCDEFBHZGH ", "FAP2 0  C               999 KVQ FAP Triplets 1500"},
        {"ABC", 0, "", "CAL2 ABC   BHZ ", "FAP2 0  C               0    FAP Triplets 0"},
        {"ABC", 999, "KVQ", "CAL2 ABC   BHZ ", "FAP2 0  C               999 KVQ FAP Triplets 999"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case needs a fresh string, because BuildFapHeader leaves a string that already has
        // text alone.
        std::string header;
        BuildFapHeader(header, c.station, "BHZ", "2005.01.02 03:04:05", c.count, c.label);
        auto got = lines(header);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].starts_with(c.line1Start)) << got[0];
        EXPECT_EQ(got[0].substr(57), "2005.01.02 03:04:05");
        EXPECT_EQ(got[1], c.line2);
        // the header reads back
        std::vector<std::string> file = {got[0], got[1]};
        // Writer and reader must agree on the columns. The empty label reads back as GSE2, since
        // anything but KVQ counts as that family.
        FileHeader back = ReadFileHeader(file);
        EXPECT_EQ(back.family, std::string(c.label) == "KVQ" ? FileFormat::FapKvq : FileFormat::FapGse2);
        EXPECT_EQ(*back.fields.time, "2005.01.02 03:04:05");
    }
    // Existing header text is never replaced, so a header that came with a file survives.
    std::string kept = "CAL2 something";
    BuildFapHeader(kept, "ABC", "BHZ", "t", 1, "KVQ");
    EXPECT_EQ(kept, "CAL2 something");
}

TEST(FapLines, Reformat) {
    // Numbers are taken three at a time, whatever the line breaks, and the phase is always written
    // as 0.0: the 45.0 in the first row is lost. An incomplete last group is written as far as it
    // goes, without a line end.
    struct Case {
        const char* text;
        // FAP_KEEP copies the amplitude. The other rules divide their constant by it: 1e18 / 2e9 =
        // 5e8 and 1e21 / 4 = 2.5e20. A zero amplitude prints inf.
        FapAmplitudeRule rule;
        const char* expected;
        // clang-format off
    } cases[] = {
        {"1.0 2.0e+09 45.0\r\n", FAP_RECIPROCAL_1E18, " 1.0000000  5.0000000e+008  0.0\r\n"},
        {"1.0 2.0e+09 45.0\r\n", FAP_KEEP, " 1.0000000  2.0000000e+009  0.0\r\n"},
        {"0.01 1234.567 0\n", FAP_KEEP, " 0.0100000  1.2345670e+003  0.0\r\n"},
        {"1 2 3\r\n4 5", FAP_KEEP, " 1.0000000  2.0000000e+000  0.0\r\n 4.0000000  5.0000000e+000  "},
        {"1 2 3 4", FAP_KEEP, " 1.0000000  2.0000000e+000  0.0\r\n 4.0000000  "},
        {"1 0 0", FAP_RECIPROCAL_1E18, " 1.0000000         inf  0.0\r\n"},
        {"1 4 0", FAP_RECIPROCAL_1E21, " 1.0000000  2.5000000e+020  0.0\r\n"},
        {"1\t2 3 4 5", FAP_KEEP, " 1.0000000  3.0000000e+000  0.0\r\n 5.0000000  "},  // TAB is no separator
        {"0.5 1.00000005 0", FAP_KEEP, " 0.5000000  1.0000000e+000  0.0\r\n"},
        {"0.00000005 0.000000125 0", FAP_KEEP, " 0.0000000  1.2500000e-007  0.0\r\n"},  // 5e-8 rounds to even below
        {"", FAP_KEEP, ""},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(ReformatFapLines(c.text, c.rule), c.expected) << c.text;
}

TEST(FapLines, Scale) {
    // Amplitudes are divided by 1000, so 1000 becomes 1 and 1e-2 becomes 1e-005. Unlike the
    // reformatting above, TAB and a lone CR separate numbers here, and an incomplete last group is
    // dropped, so "1 2" leaves nothing.
    struct Case {
        const char* text;
        const char* expected;
        // clang-format off
    } cases[] = {
        {"1.0 1000.0 0.0", " 1.0000000           1  0.0\r\n"},
        {"1.0\t1000.0\r0.0\r\n2 1e-2 0 3 4", " 1.0000000           1  0.0\r\n 2.0000000      1e-005  0.0\r\n"},
        {"1 122491250000000000 0", " 1.0000000  1.224912e+014  0.0\r\n"},  // exact decimal tie, to even
        {"1 2", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string text = c.text;
        // The text is changed in place, so each case works on its own copy.
        ScaleFapLines(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(FapLines, CompletePhase) {
    // When the first line has exactly two numbers, "  0.0" goes before every CRLF, even after a
    // line with a single number. Otherwise the text is left as it is. Blanks already at a line's
    // end stay, which gives three before the 0.0 in the second row.
    struct Case {
        const char* text;
        const char* expected;
        // clang-format off
    } cases[] = {
        {"0.1 350.0\r\n0.2 360.0\r\n", "0.1 350.0  0.0\r\n0.2 360.0  0.0\r\n"},
        {"  0.1   350.0 \r\n0.2\r\n", "  0.1   350.0   0.0\r\n0.2  0.0\r\n"},
        {"0.1 350.0 0\r\n0.2 360.0\r\n", "0.1 350.0 0\r\n0.2 360.0\r\n"},  // only the first line decides
        {"0.1\r\n0.2 1\r\n", "0.1\r\n0.2 1\r\n"},
        {"0.1 350.0", "0.1 350.0"},  // no line end to replace
        {"", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string text = c.text;
        CompleteFapPhase(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(ResponseTexts, FamilyRulesAndStoredForm) {
    // The word ZEROS anywhere in the text, in capitals, makes it SAC text. The FAP check refuses
    // text with that word.
    EXPECT_TRUE(IsAcceptedAsSacText("x ZEROS 3"));
    EXPECT_FALSE(IsAcceptedAsSacText("zeros 3"));
    EXPECT_FALSE(IsAcceptedAsFapText("ZEROS"));
    EXPECT_TRUE(IsAcceptedAsFapText("1 2 3"));

    // Each CRLF becomes one "|" in the stored form. A lone CR or LF is no line end here and passes
    // through unchanged.
    EXPECT_EQ(ToStoredForm("ZEROS 3\r\nPOLES 0\r\n"), "ZEROS 3|POLES 0|");
    EXPECT_EQ(ToStoredForm("a\rb\nc"), "a\rb\nc");
    EXPECT_EQ(FromStoredForm("ZEROS 3|POLES 0|"), "ZEROS 3\r\nPOLES 0\r\n");
    // The way back is wider: "|", LF and CRLF all become CRLF, and a CRLF must not be doubled. A
    // lone CR stays.
    EXPECT_EQ(FromStoredForm("a\nb\r\nc|d\re"), "a\r\nb\r\nc\r\nd\re");
    const std::string panel = "ZEROS 3\r\nPOLES 1\r\n-1 0\r\nCONSTANT 2\r\n";
    EXPECT_EQ(FromStoredForm(ToStoredForm(panel)), panel);
    // Text that is already in panel form comes back unchanged, so the conversion can be applied
    // without knowing which form the text has.
    EXPECT_EQ(FromStoredForm(panel), panel);
}

}  // namespace
}  // namespace veskarin
