#include <gtest/gtest.h>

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

std::string Fixture(const std::string& name) { return std::string(VESKARIN_FIXTURES) + "/" + name; }

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0, end;
    while ((end = text.find("\r\n", from)) != std::string::npos) {
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    EXPECT_EQ(from, text.size()) << "every line ends in CR LF";
    return lines;
}

std::optional<FileFormat> NoQuestion() {
    ADD_FAILURE() << "the format question was asked";
    return std::nullopt;
}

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

TEST(Loader, HashSacFileTurnsTabsIntoBlanks) {
    LoadedResponse r = LoadResponseFile(Fixture("scherbaum_hash.sac"), NoQuestion);
    ASSERT_EQ(r.status, LOAD_OK);
    EXPECT_EQ(r.fields.time.value_or("-"), "2010.01.05 00:00:00 / 2012.03.01 00:00:00");
    EXPECT_EQ(r.fields.network.value_or("-"), "II");
    EXPECT_EQ(r.text, "ZEROS 2\r\nPOLES 2\r\n-4.44 4.44\r\n-4.44 -4.44\r\nCONSTANT 0.4\r\n");
}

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
        std::optional<FileFormat> choice;
        LoadStatus status;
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
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(r.status, c.status);
        if (c.status != LOAD_OK) continue;
        EXPECT_EQ(r.layout, LAYOUT_NONE);
        EXPECT_EQ(r.rejected, c.rejected);
        EXPECT_EQ(r.fields.time, FileTimeText(Fixture(c.file)));
        EXPECT_FALSE(r.fields.station.has_value());
        ASSERT_FALSE(CrLfLines(r.text).empty());
        EXPECT_EQ(CrLfLines(r.text)[0], c.firstLine);
        EXPECT_EQ(r.fileFormat, *c.choice == FileFormat::Sac ? FileFormat::Sac : FileFormat::FapKvq);
    }
    EXPECT_EQ(LoadResponseFile(Fixture("missing.sac"), NoQuestion).status, LOAD_CANNOT_READ);
}

TEST(Loader, RefusesTextsTooLongForThePanel) {
    std::vector<std::string> lines(70000, "1 2 3");  // 490000 characters
    LoadedResponse r =
        LoadResponseLines(lines, "big.fap", "t", [] { return std::optional<FileFormat>(FileFormat::FapKvq); });
    EXPECT_EQ(r.status, LOAD_TOO_LONG);
    // short enough as read, too long once every triplet takes its 32 characters
    std::vector<std::string> grows(15000, "1 2 3");
    EXPECT_EQ(
        LoadResponseLines(grows, "g.fap", "t", [] { return std::optional<FileFormat>(FileFormat::FapKvq); })
            .status,
        LOAD_TOO_LONG);
    std::vector<std::string> fits(3000, "1 2 3");
    EXPECT_EQ(LoadResponseLines(fits, "f.fap", "t", [] { return std::optional<FileFormat>(FileFormat::FapKvq); })
                  .status,
              LOAD_OK);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Curve, DefaultsOnPoleZeroText) {
    LoadedResponse file = LoadResponseFile(Fixture("broadband_asterisk.sac"), NoQuestion);
    CurveRequest request;
    request.fromFile = true;
    request.mainViewIsFap = true;  // the view does not matter with "Из файла" and SAC loaded
    request.fileText = file.text;
    request.fileLabel = file.label;
    CurveResult curve = ComputeCurve(request);
    EXPECT_TRUE(curve.sacRoute);
    ASSERT_EQ(curve.points.size(), 1234u);
    std::vector<std::string> lines = CrLfLines(curve.listing);
    ASSERT_EQ(lines.size(), 1234u);
    EXPECT_TRUE(lines.front().starts_with(" 0.0010000   ")) << lines.front();
    EXPECT_TRUE(lines.back().starts_with("19.9000000   ")) << lines.back();
    // velocity: one of the two origin zeros listed first goes, the zero at -15.15 stays
    const MotionSet velocity = SetForMotion(curve.poleZero, MOTION_VELOCITY);
    ASSERT_EQ(velocity.zeroCount, 2);
    EXPECT_EQ(velocity.set.zeros[1].re, -15.15);
    for (std::size_t i : {std::size_t{0}, std::size_t{617}, std::size_t{1233}}) {
        const ResponsePoint& p = curve.points[i];
        EXPECT_EQ(lines[i], FormatNumber("%10.7lf", p.frequency) + "   " +
                                FormatNumber("%10.7le", p.amplitude) + "   0.0");
        EXPECT_EQ(p.amplitude, ResponseAmplitude(velocity.set, p.frequency, 2, FORM_COUNTS_PER_NM));
    }
    EXPECT_FALSE(curve.gridEdits.has_value());

    request.logX = false;
    CurveResult linear = ComputeCurve(request);
    ASSERT_EQ(linear.points.size(), 300u);
    std::vector<std::string> linearLines = CrLfLines(linear.listing);
    EXPECT_EQ(linearLines[5], FormatNumber("%10.7lf", linear.points[5].frequency) + "   " +
                                  FormatNumber("%10.7lg", linear.points[5].amplitude) + "   0.0");

    request.lowText = "20";
    request.highText = "1";
    EXPECT_TRUE(ComputeCurve(request).listing.empty());
}

TEST(Curve, SourceChoice) {
    struct Case {
        bool mainViewIsFap, fromFile;
        const char* label;
        bool sac;
    } cases[] = {{false, false, "", true},
                 {true, false, "Файл(SAC): a", false},
                 {true, true, "Файл(SAC): a", true},
                 {false, true, "Файл(FAP): a", false},
                 {false, true, "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CurveUsesSac(c.mainViewIsFap, c.fromFile, c.label), c.sac);
}

TEST(Curve, FapTripletsAndGridEdits) {
    CurveRequest request;
    request.mainViewIsFap = true;
    request.storedText = "1 200 0\r\n2 400 0\r\n4 800";
    CurveResult counts = ComputeCurve(request);
    EXPECT_FALSE(counts.sacRoute);
    EXPECT_EQ(counts.listing,
              " 1.0000000       200000   0.0\r\n 2.0000000       400000   0.0\r\n"
              " 4.0000000       800000   0.0\r\n");
    ASSERT_TRUE(counts.gridEdits.has_value());
    EXPECT_EQ(counts.gridEdits->low, "1.000000");
    EXPECT_EQ(counts.gridEdits->high, "4.000000");
    EXPECT_EQ(counts.gridEdits->points, "3");

    request.form = FORM_NM_PER_COUNT;
    request.motion = MOTION_DISPLACEMENT;  // no change without the convert-motion flag
    EXPECT_EQ(CrLfLines(ComputeCurve(request).listing)[0], " 1.0000000       5e+015   0.0");
    request.fapMotionConvert = true;
    EXPECT_EQ(ComputeCurve(request).points[0].amplitude,
              ConvertFapAmplitude(200, 1, FORM_NM_PER_COUNT, MOTION_DISPLACEMENT, true));

    request.storedText = "";
    CurveResult empty = ComputeCurve(request);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_FALSE(empty.gridEdits.has_value());
}

TEST(CurveFile, LayoutsAndForms) {
    const std::string listing =
        " 1.0000000       200000   0.0\r\n 2.0000000       400000   0.0\r\n";
    struct Case {
        std::optional<FileFormat> layout;
        ResponseForm form;
        const char* label;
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
        EXPECT_EQ(lines[0], "CAL2 ABC   BHZ" + std::string(43, ' ') + "2013.05.17 10:00:00");
        EXPECT_EQ(lines[1],
                  "FAP2 0  C               2   " + std::string(c.label) + " FAP Triplets 2");
        EXPECT_EQ(lines[2], c.firstTriplet);
    }
    std::string none = BuildCurveFile("", FORM_NM_PER_COUNT, FileFormat::FapGse2, "ABC", "BHZ", "t");
    EXPECT_EQ(CrLfLines(none).size(), 2u);
    EXPECT_TRUE(none.find("FAP2 0  C               0   GSE2 FAP Triplets 0") != std::string::npos);

    const std::string path = ::testing::TempDir() + "veskarin_curve.fap";
    int error = 0;
    ASSERT_TRUE(WriteWholeFile(path, none, error));
    EXPECT_EQ(ReadAll(path), none);
    EXPECT_FALSE(WriteWholeFile("/nonexistent-dir/x.fap", none, error));
    EXPECT_EQ(error, ENOENT);
}

// A computed KVQ-layout file in the nm form loads back as the table it came from.
TEST(CurveFile, KvqFileReadsBack) {
    CurveRequest request;
    request.mainViewIsFap = true;
    request.form = FORM_NM_PER_COUNT;
    request.storedText = " 0.5000000  1.2345678e+003  0.0\r\n 1.0000000  2.5000000e+002  0.0\r\n";
    CurveResult curve = ComputeCurve(request);
    std::string bytes = BuildCurveFile(curve.listing, FORM_NM_PER_COUNT, FileFormat::FapKvq, "ABC", "BHZ",
                                       "2013.05.17 10:00:00");
    LoadedResponse back = LoadResponseLines(SplitFileLines(bytes), "x.fap", "", NoQuestion);
    ASSERT_EQ(back.status, LOAD_OK);
    std::vector<std::string> lines = CrLfLines(back.text);
    ASSERT_EQ(lines.size(), 2u);
    // the listing keeps seven significant digits of 1e18 / A, and the way back rounds again
    EXPECT_EQ(lines[0], " 0.5000000  1.2345677e+003  0.0");
    EXPECT_EQ(lines[1], " 1.0000000  2.5000000e+002  0.0");
}

}  // namespace
}  // namespace veskarin
