// Response texts come from anywhere: every reader finishes on any bytes, with bounded sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/fap_text.h"
#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "import/file_loader.h"
#include "response/curve.h"
#include "response/fap_lookup.h"
#include "response/pole_zero.h"
#include "tests/core/test_files.h"

namespace veskarin {
namespace {

std::vector<std::string> NastyTexts() {
    std::string binary;
    // 131 is odd, so the sequence runs through all 256 byte values, 16 times over in 4096 bytes.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xff);
    // The text with embedded NULs is given its length of 36; built from the bare literal, it would
    // end at the first NUL, after "ZEROS 2".
    return {
        binary,
        std::string("ZEROS 2\0\0\r\nPOLES 1\r\n\0\0 5\r\nCONSTANT 1", 36),
        "ZEROS 2000000000\r\n",
        "ZEROS 2000000000\r\nPOLES 2000000000\r\nCONSTANT 1e999",
        "ZEROS -5\r\nPOLES -7\r\nCONSTANT nan",
        "ZEROS 1154315687498350592\r\nPOLES 1154315687498350592\r\n",  // atoi gives INT_MIN
        "ZEROS 1\r\n" + std::string(100000, '9') + " " + std::string(100000, '1') +
            "\r\nPOLES 1\r\n",
        "ZEROS",
        "POLES 3\r\nCONSTANT 2",
        "1 2 3 4 5 6 7",
        "1e999 0 0 nan nan nan -1 -0 inf",
        std::string(131071, ' '),
        std::string(131071, '\n'),
        "CAL2" + std::string(100000, 'x'),
        "* *******\n* Start             :" + std::string(500, ','),
    };
}

// The same text goes through the readers in turn, whatever family it resembles. Results cast to
// void are unchecked because returning at all is the requirement; the expectations cover what a
// hostile count or length could inflate.
TEST(BadInput, ReadersFinishWithBoundedResults) {
    for (const std::string& text : NastyTexts()) {
        // Some texts run past 100000 characters, so a failure shows just the first 40.
        SCOPED_TRACE(text.substr(0, 40));
        PoleZeroSet set;
        ReadSacText(text, set);
        // A declared count such as 2000000000 must not size the vectors.
        EXPECT_LE(set.zeros.size(), static_cast<std::size_t>(kMaxDeclaredCount));
        EXPECT_LE(set.poles.size(), static_cast<std::size_t>(kMaxDeclaredCount));
        // Declared counts may be negative, as in "ZEROS -5", so they are held to a lower bound
        // too.
        EXPECT_GE(set.declaredZeroCount, -kMaxDeclaredCount);
        EXPECT_GE(set.declaredPoleCount, -kMaxDeclaredCount);
        for (MotionKind kind : {MOTION_DISPLACEMENT, MOTION_VELOCITY, MOTION_ACCELERATION})
            (void)SetForMotion(set, kind);
        (void)ResponseAmplitude(set, 1.0, set.declaredZeroCount, FORM_NM_PER_COUNT);

        (void)FapCalibrationAt(text, 1.0);
        for (FapAmplitudeRule rule : {FAP_KEEP, FAP_RECIPROCAL_1E18, FAP_RECIPROCAL_1E21})
            (void)ReformatFapLines(text, rule);
        // Each of the two calls gets its own copy, so the calls further down still read the
        // original text.
        std::string scaled = text;
        ScaleFapLines(scaled);
        std::string completed = text;
        CompleteFapPhase(completed);

        (void)ParseTimestamp(text);
        (void)ParseSacStartTime(text);

        const std::vector<std::string> lines = SplitFileLines(text);
        // The lambda answers the family question at once with FapGse2, so the load has nobody to
        // wait for. Refusing the text is an acceptable result; the size limit applies when it
        // loads.
        LoadedResponse r =
            LoadResponseLines(lines, "x", "t", [] { return std::optional<FileFormat>(FileFormat::FapGse2); });
        if (r.status == LOAD_OK) {
            EXPECT_LE(r.text.size(), kMaxResponseText);
        }

        // The same request serves both readings of the text, first as FAP and then not.
        CurveRequest q;
        q.pointsText = "10";
        CurveResult c = ComputeCurve(ReadCurveResponse(text, true), q);
        EXPECT_LE(c.points.size(), 50u);
        (void)ComputeCurve(ReadCurveResponse(text, false), q);
    }
}

// Each header layout cut short after every line, and in the middle of every line: the load
// finishes, a field taken from whole lines is the one the whole file gives (or none), and the
// text is the whole file's text up to the cut.
TEST(BadInput, HeadersCutShortAtEachLine) {
    // The family beside each fixture is the answer given if the load asks, which it may do once
    // the cut has removed the lines that identify the file.
    const struct {
        const char* fixture;
        FileFormat family;
    } files[] = {{"broadband_asterisk.sac", FileFormat::Sac},
                 {"scherbaum_hash.sac", FileFormat::Sac},
                 {"cal2_gse2.fap", FileFormat::FapKvq}};
    for (const auto& file : files) {
        const std::string path = std::string(VESKARIN_FIXTURES) + "/" + file.fixture;
        const FormatQuestion answer = [&] { return std::optional<FileFormat>(file.family); };
        const LoadedResponse whole = LoadResponseFile(path, answer);
        // The whole file is the yardstick for every cut below, so the test stops here if it does
        // not load.
        ASSERT_EQ(whole.status, LOAD_OK) << file.fixture;
        std::vector<std::string> lines = SplitFileLines(test::ReadFile(path));
        // Both ends are included: k = 0 is an input without lines, and k = lines.size() is the
        // whole file again.
        for (std::size_t k = 0; k <= lines.size(); ++k) {
            SCOPED_TRACE(std::string(file.fixture) + " cut after line " + std::to_string(k));
            std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<long>(k));
            const LoadedResponse r = LoadResponseLines(cut, "x", "t", answer);
            ASSERT_EQ(r.status, LOAD_OK);
            EXPECT_FALSE(r.rejected);
            const HeaderFields& f = r.fields;
            // The first pair is spelled out so that the braced ones after it take its type. A
            // field the cut has lost is skipped; one that is present must equal the whole file's.
            for (auto [got, full] : {std::pair{&f.network, &whole.fields.network},
                                     {&f.station, &whole.fields.station},
                                     {&f.channel, &whole.fields.channel},
                                     {&f.location, &whole.fields.location}})
                if (got->has_value()) {
                    EXPECT_EQ(*got, *full);
                }
            // Without any line there is no header to recognise, so the layout is compared from the
            // first line on. A cut inside the header may leave the text empty, which still counts
            // as a beginning of the whole text.
            if (k > 0) {
                EXPECT_EQ(r.layout, whole.layout);
                EXPECT_TRUE(whole.text.starts_with(r.text)) << r.text;
            }
            if (k < lines.size()) {  // the next line half there
                // A line "POLES 3" would become "POL", 7 / 2 = 3 characters. A value may itself be
                // cut in two here, so the fields are not compared, only the status. The extra line
                // does not reach the next round, which builds its cut afresh.
                cut.push_back(lines[k].substr(0, lines[k].size() / 2));
                EXPECT_EQ(LoadResponseLines(cut, "x", "t", answer).status, LOAD_OK);
            }
        }
    }
}

}  // namespace
}  // namespace veskarin
