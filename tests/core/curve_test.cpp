/*
 * Takes responses from disk to listing and back: the loader turns a file into a label, header
 * fields and CR LF text, ReadCurveResponse turns that text into a pole-zero set or a table of
 * triplets, ComputeCurve samples it for a CurveRequest, and BuildCurveFile wraps the listing in
 * header lines. The last test closes the circle by loading such a built file again. Small helpers
 * split CR LF text, stand in for the loader's format question and hash a whole curve for
 * comparison with recorded digests. The expectations are exact, down to blanks and bits, so a
 * change in number formatting or rounding shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/c_format.h"
#include "formats/fap_text.h"
#include "formats/file_header.h"
#include "formats/file_writer.h"
#include "formats/timestamp.h"
#include "import/file_loader.h"
#include "response/curve.h"
#include "response/curve_file.h"
#include "response/fap_lookup.h"

namespace veskarin {
namespace {

// VESKARIN_FIXTURES is a string macro the build has to define; the name may hold a subfolder, as
// in "realdata/...".
std::string Fixture(const std::string& name) { return std::string(VESKARIN_FIXTURES) + "/" + name; }

// Gives the lines without their CR LF. Empty text gives no lines and passes the check at the end,
// while text after the last CR LF is left out of the result and fails that check.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0, end;
    while ((end = text.find("\r\n", from)) != std::string::npos) {
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. A caller
    // therefore still gets the lines found so far.
    EXPECT_EQ(from, text.size()) << "every line ends in CR LF";
    return lines;
}

// Passed as the loader's question callback where the header alone must settle the format. Being
// called is a test failure in itself; the empty answer then counts as a cancelled question.
std::optional<FileFormat> NoQuestion() {
    ADD_FAILURE() << "the format question was asked";
    return std::nullopt;
}

// value_or("-") makes a missing field fail as a plain text difference and avoids reading an empty
// optional. The header lines must be gone from the text, which starts at ZEROS.
TEST(Loader, AsteriskSacFile) {
    LoadedResponse r = LoadResponseFile(Fixture("broadband_asterisk.sac"), NoQuestion);
    ASSERT_EQ(r.status, LOAD_OK);
    EXPECT_EQ(r.layout, LAYOUT_ASTERISK);
    EXPECT_EQ(r.fileFormat, FileFormat::Sac);
    EXPECT_EQ(r.fields.network.value_or("-"), "XX");
    EXPECT_EQ(r.fields.station.value_or("-"), "ABC");
    EXPECT_EQ(r.fields.location.value_or("-"), "00");
    EXPECT_EQ(r.fields.time.value_or("-"), "2005.02.01 10:20:30");
    EXPECT_EQ(r.label, "Файл(SAC): broadband_asterisk.sac");
    EXPECT_TRUE(r.text.starts_with("ZEROS 3\r\n0.0 0.0\r\n"));
    EXPECT_TRUE(r.text.ends_with("CONSTANT 5.0e+22\r\n"));
    EXPECT_FALSE(r.rejected);
}

// The time field joins the start and the end of the epoch with " / ". The two zeros are declared
// by count with no lines of their own, and the text keeps them that way.
TEST(Loader, HashSacFileTurnsTabsIntoBlanks) {
    LoadedResponse r = LoadResponseFile(Fixture("scherbaum_hash.sac"), NoQuestion);
    ASSERT_EQ(r.status, LOAD_OK);
    EXPECT_EQ(r.fields.time.value_or("-"), "2010.01.05 00:00:00 / 2012.03.01 00:00:00");
    EXPECT_EQ(r.fields.network.value_or("-"), "II");
    EXPECT_EQ(r.text, "ZEROS 2\r\nPOLES 2\r\n-4.44 4.44\r\n-4.44 -4.44\r\nCONSTANT 0.4\r\n");
}

// The header names the GSE2 family, yet the loaded text and fileFormat are KVQ: loading converts,
// so later steps meet one table form. The two are reciprocal, KVQ = 1e18 / GSE2, so 5.0e8 here
// stands for 2.0e9 in GSE2 terms.
TEST(Loader, Cal2Gse2FileBecomesKvq) {
    LoadedResponse r = LoadResponseFile(Fixture("cal2_gse2.fap"), NoQuestion);
    ASSERT_EQ(r.status, LOAD_OK);
    EXPECT_EQ(r.fileFormat, FileFormat::FapKvq);
    EXPECT_EQ(r.label, "Файл(FAP): cal2_gse2.fap");
    EXPECT_EQ(r.fields.station.value_or("-"), "ABC");
    EXPECT_EQ(r.fields.time.value_or("-"), "2005.01.02 03:04:05");
    EXPECT_FALSE(r.fields.network.has_value());
    EXPECT_EQ(r.text,
              " 1.0000000  5.0000000e+008  0.0\r\n 2.0000000  2.5000000e+008  0.0\r\n"
              " 4.0000000  1.2500000e+008  0.0\r\n");
}

TEST(Loader, HeaderlessFilesAskForTheFamily) {
    struct Case {
        const char* file;
        // An empty choice is the operator dismissing the question, which ends the load as
        // LOAD_CANCELLED.
        std::optional<FileFormat> choice;
        LoadStatus status;
        // Separate from status: a text that does not fit the chosen family still loads with
        // LOAD_OK, keeps its lines unconverted and carries this flag.
        bool rejected;
        const char* firstLine;
        // clang-format off
    } cases[] = {
        {"headerless_kvq.fap", FileFormat::FapKvq, LOAD_OK, false, " 0.0100000  1.2345670e+003  0.0"},
        {"headerless_kvq.fap", FileFormat::FapGse2, LOAD_OK, false, " 0.0100000  8.1000059e+014  0.0"},
        {"two_column.fap", FileFormat::FapKvq, LOAD_OK, false, " 0.1000000  3.5000000e+002  0.0"},
        {"zeros_as_fap.fap", FileFormat::FapKvq, LOAD_OK, true, "ZEROS 2"},  // rejected on the text as read
        {"zeros_as_fap.fap", FileFormat::Sac, LOAD_OK, false, "ZEROS 2"},
        {"two_column.fap", FileFormat::Sac, LOAD_OK, true, "0.1 350.0"},
        {"two_column.fap", std::nullopt, LOAD_CANCELLED, false, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int asked = 0;
        LoadedResponse r = LoadResponseFile(Fixture(c.file), [&] {
            ++asked;
            return c.choice;
        });
        // One question per load, whether it is answered or dismissed.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(r.status, c.status);
        // Past this point the choice is dereferenced and firstLine is read; both are empty in the
        // cancelled case.
        if (c.status != LOAD_OK) continue;
        EXPECT_EQ(r.layout, LAYOUT_NONE);
        EXPECT_EQ(r.rejected, c.rejected);
        // With no header to give a time, the field falls back to the time of the file itself.
        EXPECT_EQ(r.fields.time, FileTimeText(Fixture(c.file)));
        EXPECT_FALSE(r.fields.station.has_value());
        ASSERT_FALSE(CrLfLines(r.text).empty());
        EXPECT_EQ(CrLfLines(r.text)[0], c.firstLine);
        // Either FAP answer ends as FapKvq, since a GSE2 table has been converted by now.
        EXPECT_EQ(r.fileFormat, *c.choice == FileFormat::Sac ? FileFormat::Sac : FileFormat::FapKvq);
    }
    // An unreadable file is reported before the format question, which would fail the test through
    // NoQuestion.
    EXPECT_EQ(LoadResponseFile(Fixture("missing.sac"), NoQuestion).status, LOAD_CANNOT_READ);
}

// Length is checked twice, on the lines as read and on the converted text, because conversion to
// fixed-width triplets makes short rows longer.
TEST(Loader, RefusesTextsTooLongForThePanel) {
    std::vector<std::string> lines(70000, "1 2 3");  // 490000 characters
    LoadedResponse r =
        LoadResponseLines(lines, "big.fap", "t", [] { return std::optional<FileFormat>(FileFormat::FapKvq); });
    EXPECT_EQ(r.status, LOAD_TOO_LONG);
    // short enough as read, too long once every triplet takes its 32 characters
    std::vector<std::string> grows(15000, "1 2 3");
    // 15000 rows of five characters and a CR LF are 105000 characters as read, far below the
    // 490000 of the case above, so it is the converted size that must be caught.
    EXPECT_EQ(
        LoadResponseLines(grows, "g.fap", "t", [] { return std::optional<FileFormat>(FileFormat::FapKvq); })
            .status,
        LOAD_TOO_LONG);
    // The same rows in a smaller number pass both checks, which shows that the refusals come from
    // size and not from the content.
    std::vector<std::string> fits(3000, "1 2 3");
    EXPECT_EQ(LoadResponseLines(fits, "f.fap", "t", [] { return std::optional<FileFormat>(FileFormat::FapKvq); })
                  .status,
              LOAD_OK);
}

// Binary mode keeps CR LF as two characters on platforms that translate line ends, so a comparison
// with the written bytes is exact. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Uses the request's defaults, so a changed default in CurveRequest shows up here as another point
// count or another first or last row.
TEST(Curve, DefaultsOnPoleZeroText) {
    LoadedResponse file = LoadResponseFile(Fixture("broadband_asterisk.sac"), NoQuestion);
    const Response response = ReadCurveResponse(file.text, true);
    CurveRequest request;
    CurveResult curve = ComputeCurve(response, request);
    EXPECT_TRUE(curve.sacRoute);
    // The same request gives 300 points on the linear axis below, so on the log axis the points
    // setting is not the number of points.
    ASSERT_EQ(curve.points.size(), 1234u);
    std::vector<std::string> lines = CrLfLines(curve.listing);
    ASSERT_EQ(lines.size(), 1234u);
    EXPECT_TRUE(lines.front().starts_with(" 0.0010000   ")) << lines.front();
    EXPECT_TRUE(lines.back().starts_with("19.9000000   ")) << lines.back();
    // velocity: one of the two origin zeros listed first goes, the zero at -15.15 stays
    const MotionSet velocity = SetForMotion(curve.poleZero, MOTION_VELOCITY);
    // Fatal, because the next line indexes zeros[1]. The file declares three zeros and velocity
    // takes one away, leaving two.
    ASSERT_EQ(velocity.zeroCount, 2);
    EXPECT_EQ(velocity.set.zeros[1].re, -15.15);
    // First, middle and last row of 1234. The indexes rely on the size assertion above.
    for (std::size_t i : {std::size_t{0}, std::size_t{617}, std::size_t{1233}}) {
        const ResponsePoint& p = curve.points[i];
        // The listing row is rebuilt from the point's own numbers, so text and points cannot drift
        // apart. The log axis prints amplitudes with %le, the linear axis further down with %lg.
        EXPECT_EQ(lines[i], FormatNumber("%10.7lf", p.frequency) + "   " +
                                FormatNumber("%10.7le", p.amplitude) + "   0.0");
        // EXPECT_EQ on doubles is exact: the curve has to come from the same arithmetic on the
        // velocity set, and a close approximation fails.
        EXPECT_EQ(p.amplitude, ResponseAmplitude(velocity.set, p.frequency, 2, FORM_COUNTS_PER_NM));
    }
    // Grid edits belong to the table route; here the range comes from the request.
    EXPECT_FALSE(curve.gridEdits.has_value());

    request.logX = false;
    CurveResult linear = ComputeCurve(response, request);
    ASSERT_EQ(linear.points.size(), 300u);
    std::vector<std::string> linearLines = CrLfLines(linear.listing);
    EXPECT_EQ(linearLines[5], FormatNumber("%10.7lf", linear.points[5].frequency) + "   " +
                                  FormatNumber("%10.7lg", linear.points[5].amplitude) + "   0.0");

    // The low limit lies above the high one. The result is an empty listing, with no swap of the
    // limits. logX is still false, so this exercises the linear grid.
    request.lowText = "20";
    request.highText = "1";
    EXPECT_TRUE(ComputeCurve(response, request).listing.empty());
}

// The response's alternative decides the route, whatever the text looked like: pole-zero text
// read as a table is a table of its numbers, and a table's text read as pole-zero text has
// no "ZEROS" and gives the empty response's curve.
TEST(Curve, TheResponseDecidesTheRoute) {
    const std::string sac = "ZEROS 2\r\nPOLES 2\r\n-4.44 4.44\r\n-4.44 -4.44\r\nCONSTANT 0.4\r\n";
    const std::string fap = "1 200 0\r\n2 400 0\r\n";
    const CurveRequest request;
    struct Case {
        // Points at one of the two strings above, which outlive the loop.
        const std::string* text;
        bool poleZero;
        bool sacRoute;
        std::size_t points;
    } cases[] = {{&sac, true, true, 1234}, {&sac, false, false, 3}, {&fap, false, false, 2},
                 {&fap, true, true, 1234}};
    for (const auto& c : cases) {
        const Response response = ReadCurveResponse(*c.text, c.poleZero);
        EXPECT_EQ(IsPoleZero(response), c.poleZero);
        const CurveResult curve = ComputeCurve(response, request);
        EXPECT_EQ(curve.sacRoute, c.sacRoute);
        EXPECT_EQ(curve.points.size(), c.points);
        // A table overrides the window's range and so hands back texts for the range and points
        // edits; a pole-zero set has no range of its own to hand back.
        EXPECT_EQ(curve.gridEdits.has_value(), !c.sacRoute);
    }
    // the table's text read as pole-zero text: every amplitude of the empty response, 0
    const CurveResult empty = ComputeCurve(ReadCurveResponse(fap, true), request);
    // With no CONSTANT in the text the constant stays 0, and that makes the product 0 at each
    // frequency. The curve still has its 1234 points, because the grid comes from the request and
    // not from the response.
    EXPECT_EQ(std::get<PoleZeroResponse>(ReadCurveResponse(fap, true)).constant, 0.0);
    for (const ResponsePoint& p : empty.points) EXPECT_EQ(p.amplitude, 0.0);
}

TEST(Curve, FapTripletsAndGridEdits) {
    CurveRequest request;
    // The last row has neither a third number nor a CR LF and still makes the point 4, 800. A
    // single leftover number makes none, as the text "1 200 0 2" in the recorded cases shows with
    // its one point.
    const Response table = ReadCurveResponse("1 200 0\r\n2 400 0\r\n4 800", false);
    CurveResult counts = ComputeCurve(table, request);
    EXPECT_FALSE(counts.sacRoute);
    // In the counts form a KVQ amplitude is listed times 1000: 200 becomes 200000.
    EXPECT_EQ(counts.listing,
              " 1.0000000       200000   0.0\r\n 2.0000000       400000   0.0\r\n"
              " 4.0000000       800000   0.0\r\n");
    ASSERT_TRUE(counts.gridEdits.has_value());
    // The edits take the table's first and last frequency with six decimals and its number of
    // rows.
    EXPECT_EQ(counts.gridEdits->low, "1.000000");
    EXPECT_EQ(counts.gridEdits->high, "4.000000");
    EXPECT_EQ(counts.gridEdits->points, "3");

    // In the nm form the listing holds 1e18 / A, so 200 gives 5e15. %lg drops trailing zeros,
    // hence the short 5e+015.
    request.form = FORM_NM_PER_COUNT;
    request.motion = MOTION_DISPLACEMENT;  // no change without the convert-motion flag
    EXPECT_EQ(CrLfLines(ComputeCurve(table, request).listing)[0], " 1.0000000       5e+015   0.0");
    request.fapMotionConvert = true;
    // The expected value comes from the conversion function itself, with amplitude 200 at
    // frequency 1; this checks that ComputeCurve passes the form, motion and flag through, not the
    // formula.
    EXPECT_EQ(ComputeCurve(table, request).points[0].amplitude,
              ConvertFapAmplitude(200, 1, FORM_NM_PER_COUNT, MOTION_DISPLACEMENT, true));

    // An empty table gives no points and leaves the edits unset, so the window's range texts are
    // not overwritten. An empty pole-zero text, in contrast, still gives a full grid of zeros.
    CurveResult empty = ComputeCurve(ReadCurveResponse("", false), request);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_FALSE(empty.gridEdits.has_value());
}

// A digest of everything a computation gives the window: the listing, the bits of every
// point and the grid edits' texts.
std::uint64_t CurveDigest(const CurveResult& r) {
    // Xor and multiply byte by byte, in the manner of FNV-1a. The start value, the multiplier and
    // the order of the mix calls are built into the recorded digests, so changing one of them
    // invalidates the whole table. An empty table mixes nothing and keeps the start value, which
    // is the 0x14650fb0739d0383 in its row.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    mix(r.listing.data(), r.listing.size());
    for (const ResponsePoint& p : r.points) {
        // The two members are hashed by their own bytes and not as a whole struct, so padding
        // cannot enter the digest. Raw bytes also tell apart values that print alike, down to the
        // last bit.
        mix(&p.frequency, sizeof p.frequency);
        mix(&p.amplitude, sizeof p.amplitude);
    }
    if (r.gridEdits) {
        mix(r.gridEdits->low.data(), r.gridEdits->low.size());
        // The separator keeps neighbouring texts apart: "1" then "23" must not hash like "12" then
        // "3".
        mix("|", 1);
        mix(r.gridEdits->high.data(), r.gridEdits->high.size());
        mix("|", 1);
        mix(r.gridEdits->points.data(), r.gridEdits->points.size());
    }
    return h;
}

// Every curve of the fixtures, and of a few texts at the edges of the readers, is the one
// the window listed when it still read the texts itself (recorded then): the same bits on
// both routes, in every setting of the window below.
TEST(Curve, FixtureCurvesAreTheRecordedOnes) {
    // One state of the window's controls, copied field by field into a CurveRequest in the loop
    // below.
    struct Setting {
        const char *low, *high, *points;
        bool logX;
        MotionKind motion;
        ResponseForm form;
        bool convert;
    };
    // Tables bring their own frequencies, so range, points and axis do not touch them: in the
    // table rows below the digests of settings 0 and 2 agree, and so do those of 1 and 3. Setting
    // 3 also shows that the convert flag changes nothing for velocity.
    const Setting settings[] = {
        {"0.001", "20", "300", true, MOTION_VELOCITY, FORM_COUNTS_PER_NM, false},
        {"0.001", "20", "300", false, MOTION_DISPLACEMENT, FORM_NM_PER_COUNT, false},
        {"0.01", "50", "40", true, MOTION_ACCELERATION, FORM_COUNTS_PER_NM, false},
        {"0.5", "5", "7", false, MOTION_VELOCITY, FORM_NM_PER_COUNT, true},
        {"0.001", "20", "300", true, MOTION_DISPLACEMENT, FORM_COUNTS_PER_NM, true},
        {"0.001", "20", "300", true, MOTION_ACCELERATION, FORM_NM_PER_COUNT, true},
    };
    struct Recorded {
        std::size_t points;
        std::uint64_t digest;
    };
    // One of file and text is set and the other is null. An empty text is a case of its own, so
    // the choice between them must test the pointer and not the content.
    struct Case {
        const char* file;  // a fixture, loaded as the window's panel holds it
        const char* text;  // or a text as it stands
        bool poleZero;
        // Entry i belongs to settings[i]. The loop runs to the size of settings, so a further
        // setting needs a larger array here and a further entry in each row; otherwise the index
        // runs past the end.
        Recorded recorded[6];
    } cases[] = {
        // clang-format off
        {"broadband_asterisk.sac", nullptr, true,
         {{1234, 0x85125f198dd46d21ull}, {300, 0x8337ea4fdb924d44ull}, {138, 0x77136193ca6ad930ull}, {7, 0x9da301fbd31a4edcull}, {1234, 0xa822eec3c0bd86b6ull}, {1234, 0x74c88e9231b6b0b6ull}}},
        {"scherbaum_hash.sac", nullptr, true,
         {{1234, 0x96c8d7feaddbba15ull}, {300, 0xa5ff388851fea4d3ull}, {138, 0x65945c2917bc0d49ull}, {7, 0x60891b1445f73da1ull}, {1234, 0xc0103bd9f18726afull}, {1234, 0x5b7c5205e089069dull}}},
        {"iu_cor_10_bh1.sacpz", nullptr, true,
         {{1234, 0x67f85a856a313825ull}, {300, 0x2790f01fd601e5bdull}, {138, 0xf76827008cbd8570ull}, {7, 0xe94a3c43ea0a3b4dull}, {1234, 0x9528fdb0ecd41280ull}, {1234, 0xed92994884f4fa3dull}}},
        {"realdata/IU.ANMO.00.BHZ.sacpz", nullptr, true,
         {{1234, 0x31a8394f692faa57ull}, {300, 0x1ef9e83408332e2eull}, {138, 0xaac763bec4338bbcull}, {7, 0xc1087ee49e50c2d8ull}, {1234, 0xd6f8df319a191accull}, {1234, 0xd565aefb8dba43dcull}}},
        {"realdata/IU_ANMO_00_BHZ.sacpz", nullptr, true,
         {{1234, 0x5600478ef0df0682ull}, {300, 0x01e64bd8dc9985b8ull}, {138, 0x0f4af9398fb3ba7full}, {7, 0x8310cbaa7195ac51ull}, {1234, 0x6294eb86708599d7ull}, {1234, 0xe1b1666c7b97da3full}}},
        {"realdata/NZCRLZ_HHZ10.pz", nullptr, true,
         {{1234, 0x978b111e43f0cb5cull}, {300, 0x52e4b068a05e617eull}, {138, 0x58e4580690dc8852ull}, {7, 0x260616e955e1a6b8ull}, {1234, 0xb45731012c0008b2ull}, {1234, 0x61d54eb866f75e71ull}}},
        {"realdata/SAC_PZs_KARC_BHZ", nullptr, true,
         {{1234, 0x12e9d6c69f255baeull}, {300, 0x1ab6a3cb0d97ea48ull}, {138, 0x370534c520a93254ull}, {7, 0x97c4c64d5dfea0eaull}, {1234, 0x77778f3b086ef428ull}, {1234, 0xb88a2ccec69a5415ull}}},
        {"cal2_gse2.fap", nullptr, false,
         {{3, 0xecfc1307ec1fae2bull}, {3, 0x00c0ecad5b8a5b49ull}, {3, 0xecfc1307ec1fae2bull}, {3, 0x00c0ecad5b8a5b49ull}, {3, 0xd88489e3b433b2a1ull}, {3, 0xaebd1d76ef4f60b9ull}}},
        {"headerless_kvq.fap", nullptr, false,
         {{3, 0xce619fc922482aafull}, {3, 0x77ef8dec88390581ull}, {3, 0xce619fc922482aafull}, {3, 0x77ef8dec88390581ull}, {3, 0xd1377875f45afb89ull}, {3, 0xd8464afa835928dbull}}},
        {"two_column.fap", nullptr, false,
         {{3, 0xbed4e90b056c8444ull}, {3, 0xe105d382f59ed644ull}, {3, 0xbed4e90b056c8444ull}, {3, 0xe105d382f59ed644ull}, {3, 0xddd294cd69623ceeull}, {3, 0x2a977afb6cce78bfull}}},
        {"realdata/BSD__HH_Z.2000-06-19-0000_GSE", nullptr, true,
         {{1234, 0xc3384d47a2ce397full}, {300, 0x2e3b7715baf4c491ull}, {138, 0x90fe1df41162ab07ull}, {7, 0x5ec017a0948bf3e4ull}, {1234, 0x82500a8cb2a31eefull}, {1234, 0xf5c75eb8474f45a0ull}}},
        {nullptr, "1\t200\t0\r\n2\t400\t0\r\n4\t800", false,
         {{3, 0x73e7b4114c80e109ull}, {3, 0xc32cebeac00897e5ull}, {3, 0x73e7b4114c80e109ull}, {3, 0xc32cebeac00897e5ull}, {3, 0x61ccfa23c774fb84ull}, {3, 0x33d5788b4e899bb0ull}}},
        {nullptr, "1 200 0 2", false,
         {{1, 0xda6a21108a70d09aull}, {1, 0x95fc9c9c5971665dull}, {1, 0xda6a21108a70d09aull}, {1, 0x95fc9c9c5971665dull}, {1, 0x446ca258ddf417d3ull}, {1, 0x4dd92174d9da2d0eull}}},
        {nullptr, "", true,
         {{1234, 0x8dec477b8aa9e571ull}, {300, 0x9d42925ef4239d6cull}, {138, 0x62af252317cbac13ull}, {7, 0x7218cb51f3922b37ull}, {1234, 0x8dec477b8aa9e571ull}, {1234, 0x63df17eb46fcd7d5ull}}},
        {nullptr, "", false,
         {{0, 0x14650fb0739d0383ull}, {0, 0x14650fb0739d0383ull}, {0, 0x14650fb0739d0383ull}, {0, 0x14650fb0739d0383ull}, {0, 0x14650fb0739d0383ull}, {0, 0x14650fb0739d0383ull}}},
        {nullptr, "ZEROS 2\r\nPOLES 2\r\n-4.44 4.44\r\n-4.44 -4.44\r\nCONSTANT 0.4\r\n", false,
         {{3, 0x623e0d404e4f0bc8ull}, {3, 0x0e7d812cc3dc45d7ull}, {3, 0x623e0d404e4f0bc8ull}, {3, 0x0e7d812cc3dc45d7ull}, {3, 0x1d814ded3e3ec0b0ull}, {3, 0x4bb77ae9206e2433ull}}},
        {nullptr, "ZEROS 2\r\nPOLES 2\r\n-4.44 4.44\r\n-4.44 -4.44\r\nCONSTANT 0.4\r\n", true,
         {{1234, 0x96c8d7feaddbba15ull}, {300, 0xa5ff388851fea4d3ull}, {138, 0x65945c2917bc0d49ull}, {7, 0x60891b1445f73da1ull}, {1234, 0xc0103bd9f18726afull}, {1234, 0x5b7c5205e089069dull}}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : c.text);
        std::string text = c.text ? c.text : "";
        if (c.file) {
            // The callback answers for the headerless tables, with the family that matches the
            // case's route.
            const LoadedResponse loaded = LoadResponseFile(Fixture(c.file), [&] {
                return std::optional<FileFormat>(c.poleZero ? FileFormat::Sac : FileFormat::FapKvq);
            });
            ASSERT_EQ(loaded.status, LOAD_OK);
            // The label's prefix has to name the same route as the case, since a SAC label goes
            // with pole-zero text and another label with a table.
            ASSERT_EQ(loaded.label.starts_with(kSacFileLabelPrefix), c.poleZero);
            text = loaded.text;
        }
        // Read once and used for the six settings, so a computation must leave the response as it
        // was. The row for scherbaum_hash.sac and the last row, which holds the same text inline,
        // have equal digests: the file's name and header do not reach the curve.
        const Response response = ReadCurveResponse(text, c.poleZero);
        for (std::size_t i = 0; i < std::size(settings); ++i) {
            SCOPED_TRACE(i);
            const Setting& s = settings[i];
            CurveRequest request;
            request.lowText = s.low;
            request.highText = s.high;
            request.pointsText = s.points;
            request.logX = s.logX;
            request.motion = s.motion;
            request.form = s.form;
            request.fapMotionConvert = s.convert;
            const CurveResult curve = ComputeCurve(response, request);
            // The count is compared apart from the digest so that a failure tells a changed grid
            // from changed values.
            EXPECT_EQ(curve.points.size(), c.recorded[i].points);
            EXPECT_EQ(CurveDigest(curve), c.recorded[i].digest);
        }
    }
}

// The listing's 200000 is turned into the unit of the chosen layout. From the counts form, KVQ is
// 200000 / 1000 = 200 and GSE2 is 1e21 / 200000 = 5e15. From the nm form, KVQ is 1e18 / 200000 =
// 5e12 and GSE2 is the number itself.
TEST(CurveFile, LayoutsAndForms) {
    const std::string listing =
        " 1.0000000       200000   0.0\r\n 2.0000000       400000   0.0\r\n";
    struct Case {
        std::optional<FileFormat> layout;
        ResponseForm form;
        const char* label;
        // Rows that need no conversion are copied with the listing's three blanks before 0.0;
        // converted rows are printed anew with two.
        const char* firstTriplet;
        // clang-format off
    } cases[] = {
        {FileFormat::FapKvq, FORM_COUNTS_PER_NM, "KVQ", " 1.0000000         200  0.0"},
        {FileFormat::FapKvq, FORM_NM_PER_COUNT, "KVQ", " 1.0000000  5.0000000e+012  0.0"},
        {FileFormat::FapGse2, FORM_COUNTS_PER_NM, "GSE2", " 1.0000000  5.0000000e+015  0.0"},
        {FileFormat::FapGse2, FORM_NM_PER_COUNT, "GSE2", " 1.0000000       200000   0.0"},
        {std::nullopt, FORM_COUNTS_PER_NM, "", " 1.0000000       200000   0.0"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string bytes =
            BuildCurveFile(listing, c.form, c.layout, "ABC", "BHZ", "2013.05.17 10:00:00");
        std::vector<std::string> lines = CrLfLines(bytes);
        ASSERT_EQ(lines.size(), 4u);
        // The header is laid out by column: the station is padded with blanks and the time starts
        // after 57 characters, 14 of codes and 43 blanks.
        EXPECT_EQ(lines[0], "CAL2 ABC   BHZ" + std::string(43, ' ') + "2013.05.17 10:00:00");
        // The number of triplets stands twice, in its own column and at the end of the comment
        // text, and both must follow the listing.
        EXPECT_EQ(lines[1],
                  "FAP2 0  C               2   " + std::string(c.label) + " FAP Triplets 2");
        EXPECT_EQ(lines[2], c.firstTriplet);
    }
    // An empty listing still gives both header lines, with 0 in the two count places.
    std::string none = BuildCurveFile("", FORM_NM_PER_COUNT, FileFormat::FapGse2, "ABC", "BHZ", "t");
    EXPECT_EQ(CrLfLines(none).size(), 2u);
    EXPECT_TRUE(none.find("FAP2 0  C               0   GSE2 FAP Triplets 0") != std::string::npos);

    const std::string path = ::testing::TempDir() + "veskarin_curve.fap";
    int error = 0;
    // Reading back in binary shows that the bytes reach the disk as built, with no translation of
    // CR LF.
    ASSERT_TRUE(WriteWholeFile(path, none, error));
    EXPECT_EQ(ReadAll(path), none);
    EXPECT_FALSE(WriteWholeFile("/nonexistent-dir/x.fap", none, error));
    // The error argument receives the errno value, here that of a missing directory.
    EXPECT_EQ(error, ENOENT);
}

// A computed KVQ-layout file in the nm form loads back as the table it came from.
TEST(CurveFile, KvqFileReadsBack) {
    // Trace of the first row: 1e18 / 1234.5678 = 8.10000066e14, listed with seven digits as
    // 8.100001e14; the file then holds 1e18 / 8.100001e14 = 1234.56775, printed as 1.2345677e+003.
    // The last digit is lost in the listing, not in the file.
    CurveRequest request;
    request.form = FORM_NM_PER_COUNT;
    CurveResult curve = ComputeCurve(
        ReadCurveResponse(" 0.5000000  1.2345678e+003  0.0\r\n 1.0000000  2.5000000e+002  0.0\r\n",
                          false),
        request);
    // The form passed here must be the one the curve was computed with. The listing carries no
    // unit, so a mismatch would convert the numbers by the wrong rule.
    std::string bytes = BuildCurveFile(curve.listing, FORM_NM_PER_COUNT, FileFormat::FapKvq, "ABC", "BHZ",
                                       "2013.05.17 10:00:00");
    // The built header names KVQ, so the loader must recognise the layout without asking.
    LoadedResponse back = LoadResponseLines(SplitFileLines(bytes), "x.fap", "", NoQuestion);
    ASSERT_EQ(back.status, LOAD_OK);
    std::vector<std::string> lines = CrLfLines(back.text);
    ASSERT_EQ(lines.size(), 2u);
    // the listing keeps seven significant digits of 1e18 / A, and the way back rounds again
    EXPECT_EQ(lines[0], " 0.5000000  1.2345677e+003  0.0");
    // 1e18 / 250 = 4e15 fits in seven digits, so this row comes back unchanged.
    EXPECT_EQ(lines[1], " 1.0000000  2.5000000e+002  0.0");
}

}  // namespace
}  // namespace veskarin
